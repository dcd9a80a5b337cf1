/*
 * Drives the search window of the main window over the SearchFixture database. initTestCase builds
 * that database once, copies English.lng and makes SuttaSearch::ExamineCheck throw for sutta 5, so
 * every search reports one sutta it could not examine. init resets the options and opens a new
 * main window reading English with a green highlight, then waits for its first page. cleanup
 * destroys that window, and the search window with it, and restores the interface language. Tests
 * raise the window with openSearch, enter a phrase with search, which waits for vIsLoadData to
 * clear, and wait on the reader's page with yellow or waitPage.
 */
#include "SearchFixture.h"
#include "tests/support/TestSupport.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlPage.h"
#include "common/HtmlView.h"
#include "data/dmTevaka.h"
#include "look/LanguageManager.h"
#include "reading/ReaderCommands.h"
#include "reading/SuttaTree.h"
#include "search/SearchSutas.h"
#include "search/SuttaTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kTimeout = 20000;

QVariant js(THtmlView *view, const QString &script)
{
    return runScript(view, script);
}

// The highlighted pieces of the page, with their background colours.
QStringList marks(THtmlView *view)
{
    // Each element carrying data-tevaka-highlight becomes 'text|background', as 'dukkha|rgb(255,
    // 255, 0)'.
    return js(view, "Array.from(document.querySelectorAll('[data-tevaka-highlight]'))"
                    ".map(function (e) { return e.textContent + '|' + e.style.backgroundColor; })")
        .toStringList();
}

} // namespace

class TestSearchSutas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstSearchWaitsForTheTexts();
    void windowLayout();
    void blankQueryRunsNothing();
    void searchOpensAndHighlights();
    void resultOfAnotherCollection();
    void noHitKeepsTheSutta();
    void readingLanguageDecides();
    void progressBarFull();
    void emptyingStopsHighlight();
    void closingForgetsThePhrase();
    void ignoreDiacritics();
    void englishInterface();

private:
    TfrmSearchSutas *openSearch();
    bool waitPage(int before);
    bool search(const QString &text);
    bool yellow(const QString &text, int count);

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TfrmTevakaDM> tevaka;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<QSignalSpy> pages;
};

void TestSearchSutas::initTestCase()
{
    home = std::make_unique<TestHome>();
    QString error;
    QVERIFY2(SearchFixture::CreateContentDatabase(home->appDir(), &error), qPrintable(error));
    QVERIFY(QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/English.lng"),
                        home->appDir() + "English.lng"));
    InitAppPath();
    // One sutta cannot be examined, in every language: the searches skip it
    // and say so under the list.
    SuttaSearch::ExamineCheck = [](int idTvc) {
        // Only id 5 throws; the fixture's other suttas pass this check.
        if (idTvc == 5)
            throw std::runtime_error("unreadable");
    };
    tevaka = std::make_unique<TfrmTevakaDM>();
    frmTevakaDM = tevaka.get();
    QVERIFY(tevaka->DataModuleCreate());
}

void TestSearchSutas::init()
{
    tevaka->SetDefaultOptions();
    tevaka->vOpenSutta = 1;
    tevaka->vLastTevaka = 1;
    tevaka->vLastSutta = 1;
    tevaka->vLanguageSutta = 2;
    tevaka->vHighlightColor = 0x0000FF00; // green, to tell it from the window's yellow
    // Interface 0 gives the Vietnamese labels the tests compare; noHitKeepsTheSutta sets 1 for the
    // English ones.
    vInterfaceLang = 0;
    main = std::make_unique<TfrmMain>();
    // The spy exists before show, so the window's first page counts and waitPage(0) can wait for
    // it.
    pages = std::make_unique<QSignalSpy>(main->Reader, &TReaderCommands::pageComplete);
    main->resize(1000, 700);
    main->show();
    QVERIFY(waitPage(0));
}

void TestSearchSutas::cleanup()
{
    pages.reset();
    main.reset(); // the search window goes with its owner
    // Undoes englishInterface's language switch for the tests after it.
    LangManager().SetLanguageID(1066);
    vInterfaceLang = 0;
}

void TestSearchSutas::cleanupTestCase()
{
    tevaka.reset();
}

TfrmSearchSutas *TestSearchSutas::openSearch()
{
    main->acSearchSutas->trigger();
    // Returns nullptr when no window by that object name exists.
    return main->findChild<TfrmSearchSutas *>("frmSearchSutas");
}

bool TestSearchSutas::waitPage(int before)
{
    QElapsedTimer t;
    t.start();
    // Waits up to 20 s for a page beyond the count given, and returns true only if one came.
    while (pages->count() <= before && t.elapsed() < kTimeout)
        QTest::qWait(10);
    QTest::qWait(100); // the highlight scripts just asked for
    return pages->count() > before;
}

// Types text and presses Enter; true when the search has ended.
bool TestSearchSutas::search(const QString &text)
{
    // Uses the window already open, so tests call openSearch first.
    TfrmSearchSutas *w = main->findChild<TfrmSearchSutas *>("frmSearchSutas");
    w->edSearchText->setText(text);
    QTest::keyClick(w->edSearchText, Qt::Key_Return);
    QElapsedTimer t;
    t.start();
    // vIsLoadData stays set while the search runs; false is returned if it is still set after 20
    // s.
    while (w->vIsLoadData && t.elapsed() < kTimeout)
        QTest::qWait(10);
    return !w->vIsLoadData;
}

// Waits until the page shows text exactly count times marked in yellow.
bool TestSearchSutas::yellow(const QString &text, int count)
{
    // Yellow is the search window's mark, and the count must match exactly, so asking for 3 fails
    // on a page with 2 or 4.
    const QString mark = text + "|rgb(255, 255, 0)";
    const bool ok = QTest::qWaitFor([&] { return marks(main->ebContent).count(mark) == count; }, kTimeout);
    if (!ok)
        qWarning("%s", qPrintable(marks(main->ebContent).join(", ")));
    return ok;
}

void TestSearchSutas::firstSearchWaitsForTheTexts()
{
    // Runs first: the Pāli texts are not kept yet (the main window started
    // keeping the English ones, its reading language).
    TfrmSearchSutas *w = openSearch();
    QVERIFY(w);
    // The Pāli texts are not ready, so this search must wait for them with the progress bar shown,
    // then end with the cursor restored.
    QVERIFY(!TSuttaTexts::Shared()->ready(0));
    // Set after the window opened: the search takes the reading language current when it runs.
    tevaka->vLanguageSutta = 0;
    w->edSearchText->setText(QString::fromUtf8("Evaṁ me sutaṁ"));
    w->acSearch->trigger();
    QVERIFY(w->vIsLoadData);
    QVERIFY(w->pbSearch->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return !w->vIsLoadData; }, kTimeout));
    // Only Pāli sutta 73 holds the phrase.
    QCOMPARE(w->mdSearchResult->rowCount(), 1);
    QCOMPARE(w->mdSearchResult->row(0).idTvc, 73);
    QVERIFY(!w->pbSearch->isVisible());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestSearchSutas::windowLayout()
{
    TfrmSearchSutas *w = openSearch();
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Tìm kiếm bài kinh có từ ngữ..."));
    QCOMPARE(w->size(), QSize(624, 262));
    QCOMPARE(w->minimumSize(), QSize(300, 200));
    QCOMPARE(w->y(), 95);
    // The window sits 95 px down and 25 px in from the screen's right edge.
    QCOMPARE(w->x(), w->screen()->geometry().width() - w->width() - 25);
    QVERIFY(!w->pbSearch->isVisible());
    QVERIFY(!w->lbResult->isVisible());
    QVERIFY(!w->cbIgnoreDiacritics->isChecked());
    QCOMPARE(w->gSutas->emptyText(), QString::fromUtf8("Không có bài kinh nào !"));
    // One window only: the command finds it again.
    QCOMPARE(openSearch(), w);
    QCOMPARE(main->findChildren<TfrmSearchSutas *>().size(), 1);
}

void TestSearchSutas::blankQueryRunsNothing()
{
    TfrmSearchSutas *w = openSearch();
    QVERIFY(search("dukkha"));
    // English 'dukkha' occurs in suttas 40 and 420.
    QCOMPARE(w->mdSearchResult->rowCount(), 2);
    QVERIFY(search(" \t  "));
    // A query of blanks empties the list and the reader's phrase instead of searching.
    QCOMPARE(w->mdSearchResult->rowCount(), 0);
    QVERIFY(!w->lbResult->isVisible());
    QVERIFY(main->vFindSuttaStr.isEmpty());
}

void TestSearchSutas::searchOpensAndHighlights()
{
    TfrmSearchSutas *w = openSearch();
    QVERIFY(search("  dukkha "));
    // Blanks around the phrase are dropped before it reaches the reader.
    QCOMPARE(main->vFindSuttaStr, QString("dukkha"));
    QCOMPARE(w->mdSearchResult->rowCount(), 2);
    QCOMPARE(w->lbResult->text(), QString::fromUtf8("Kết quả tìm kiếm: 2"));
    QVERIFY(w->lbResult->isVisible());
    // The first result is open, its occurrences marked in yellow over the
    // reader's highlight colour.
    QCOMPARE(main->CurrentTVC(), 40);
    // Sutta 40's English text says dukkha three times.
    QVERIFY(yellow("dukkha", 3));
    // Beneath the yellow, the reader's own highlight of the phrase.
    QCOMPARE(marks(main->ebContent).count("dukkha|rgb(0, 255, 0)"), 3);
}

void TestSearchSutas::resultOfAnotherCollection()
{
    TfrmSearchSutas *w = openSearch();
    QVERIFY(search("dukkha"));
    QVERIFY(yellow("dukkha", 3));
    QCOMPARE(main->vTevakaBook, 1);
    // 420 lies in collection 1 + 419 / 90 = 5, so choosing the row switches the book and checks
    // the KN command.
    w->gSutas->setCurrentIndex(w->mdSearchResult->index(1, TSearchResultModel::colNAME_TVC_VIE));
    QCOMPARE(main->vTevakaBook, 5);
    QVERIFY(main->acKN->isChecked());
    QCOMPARE(main->CurrentTVC(), 420);
    QVERIFY(yellow("dukkha", 1));
}

void TestSearchSutas::noHitKeepsTheSutta()
{
    TfrmSearchSutas *w = openSearch();
    QVERIFY(search("Minor"));
    QVERIFY(yellow("Minor", 1));
    // 'qzxwv minor' finds nothing, yet the failed label still counts sutta 5.
    QVERIFY(search("qzxwv minor"));
    QCOMPARE(w->mdSearchResult->rowCount(), 0);
    QCOMPARE(w->lbResult->text(), QString::fromUtf8("Kết quả tìm kiếm: 0"));
    QVERIFY(w->lbResult->isVisible());
    QVERIFY(w->lbFailed->isVisible());
    QCOMPARE(w->lbFailed->text(), QString::fromUtf8("Không tìm được trong 1 bài kinh."));
    QCOMPARE(main->CurrentTVC(), 420); // the sutta of the search before stays
    // The next search draws its labels in English.
    vInterfaceLang = 1;
    QVERIFY(search("qzxwv"));
    QCOMPARE(w->lbResult->text(), QString("Result: 0"));
    QCOMPARE(w->lbFailed->text(), QString("Suttas that could not be searched: 1"));
    // Clear hides the failed count and empties the query.
    w->acClear->trigger();
    QVERIFY(!w->lbFailed->isVisible());
    QVERIFY(w->edSearchText->text().isEmpty());
}

void TestSearchSutas::readingLanguageDecides()
{
    TfrmSearchSutas *w = openSearch();
    tevaka->vLanguageSutta = 1;
    QVERIFY(search("dukkha"));
    QCOMPARE(w->mdSearchResult->rowCount(), 1);
    // In Vietnamese only sutta 21 has 'dukkha', in parentheses.
    QCOMPARE(w->mdSearchResult->row(0).idTvc, 21);
    tevaka->vLanguageSutta = 2;
    QVERIFY(search("dukkha"));
    QCOMPARE(w->mdSearchResult->rowCount(), 2);
    QCOMPARE(w->mdSearchResult->row(0).idTvc, 40);
}

void TestSearchSutas::progressBarFull()
{
    TfrmSearchSutas *w = openSearch();
    QSignalSpy values(w->pbSearch, &QProgressBar::valueChanged);
    QVERIFY(search("Discourse"));
    // 8 English texts say otherwise, and sutta 5 could not be searched.
    QCOMPARE(w->mdSearchResult->rowCount(), SearchFixture::kSuttaCount - 9);
    QCOMPARE(w->pbSearch->maximum(), 400);
    QVERIFY(!values.isEmpty());
    // The last value sent equals the maximum, so the bar ends full.
    QCOMPARE(values.last().at(0).toInt(), 400);
}

void TestSearchSutas::emptyingStopsHighlight()
{
    TfrmSearchSutas *w = openSearch();
    QVERIFY(search("dukkha"));
    QVERIFY(yellow("dukkha", 3));
    w->edSearchText->setText("   ");
    // Changing the text alone, without a search, clears the reader's phrase, so the next page
    // opened has no marks.
    QVERIFY(main->vFindSuttaStr.isEmpty());
    const int before = pages->count();
    QVERIFY(main->SuttaTree->Locate(41));
    QVERIFY(waitPage(before));
    QCOMPARE(main->CurrentTVC(), 41);
    QVERIFY(marks(main->ebContent).isEmpty());
    // While the phrase is set, every page loaded is highlighted.
    QVERIFY(search("Discourse"));
    QVERIFY(yellow("Discourse", 1));
    const int again = pages->count();
    QVERIFY(main->SuttaTree->Locate(42));
    QVERIFY(waitPage(again));
    QVERIFY(!marks(main->ebContent).isEmpty());
}

void TestSearchSutas::closingForgetsThePhrase()
{
    TfrmSearchSutas *w = openSearch();
    QVERIFY(search("dukkha"));
    QCOMPARE(main->vFindSuttaStr, QString("dukkha"));
    QPointer<TfrmSearchSutas> guard(w);
    // Closing clears the phrase at once and deletes the window.
    w->close();
    QVERIFY(main->vFindSuttaStr.isEmpty());
    QTRY_VERIFY(guard.isNull()); // freed when closed
}

void TestSearchSutas::ignoreDiacritics()
{
    TfrmSearchSutas *w = openSearch();
    tevaka->vLanguageSutta = 1;
    w->cbIgnoreDiacritics->setChecked(true);
    // Folded, 'niet ban' meets both 'Niết Bàn' in 71 and 'Niết-bàn' in 72, and the sample keeps
    // the original letters.
    QVERIFY(search("niet ban"));
    QCOMPARE(w->mdSearchResult->rowCount(), 2);
    QCOMPARE(w->mdSearchResult->row(0).idTvc, 71);
    QCOMPARE(w->mdSearchResult->row(0).sample, QString::fromUtf8("Niết Bàn."));
    QVERIFY(main->vFindSuttaFolded);
    // The reader marks the original words.
    QCOMPARE(main->CurrentTVC(), 71);
    QVERIFY(yellow(QString::fromUtf8("Niết Bàn"), 1));
    w->gSutas->setCurrentIndex(w->mdSearchResult->index(1, TSearchResultModel::colNAME_TVC_VIE));
    QVERIFY(yellow(QString::fromUtf8("Niết-bàn"), 1));
    // Off again: exactly the letters typed.
    w->cbIgnoreDiacritics->setChecked(false);
    // Unfolded, the plain letters match neither text.
    QVERIFY(search("niet ban"));
    QCOMPARE(w->mdSearchResult->rowCount(), 0);
    QVERIFY(!main->vFindSuttaFolded);
}

void TestSearchSutas::englishInterface()
{
    // Finds the English.lng copied in initTestCase before switching to it.
    LangManager().ScanForLangFiles(vAppPath, "*.lng");
    LangManager().SetLanguageID(1033);
    vInterfaceLang = 1;
    TfrmSearchSutas *w = openSearch();
    QVERIFY(search("dukkha"));
    QCOMPARE(w->windowTitle(), QString("Search suttas for words..."));
    QCOMPARE(w->lbResult->text(), QString("Result: 2"));
    // vietnameseTextsIn lists any Vietnamese text still shown in the window, and none may remain.
    const QStringList left = vietnameseTextsIn(w);
    QVERIFY2(left.isEmpty(), qPrintable(left.join('\n')));
    // Collection and sutta names stay Vietnamese.
    QCOMPARE(w->mdSearchResult->data(w->mdSearchResult->index(1, TSearchResultModel::colID_TVK), Qt::DisplayRole)
                 .toString(),
             QString::fromUtf8("Tiểu Bộ"));
    QCOMPARE(w->mdSearchResult->row(0).nameVie, QString::fromUtf8("Kinh số 40"));
}

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    // Keeps the closing of a window between tests from ending the application.
    app.setQuitOnLastWindowClosed(false);
    TestSearchSutas test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SearchSutas.moc"
