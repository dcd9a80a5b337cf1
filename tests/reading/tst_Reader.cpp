/*
 * Drives the main reading window end to end against a small content database built in the test
 * home's application folder: the tree of suttas and nodes, the name and reference filter, the
 * start position, language switching with per-language scroll memory, zoom, search highlighting,
 * external links and the other-translation window. Each test opens a fresh TfrmMain through
 * openMain, which attaches a QSignalSpy to the reader's pageComplete signal; waitPage and
 * noPageFor count that spy to tell whether a page was composed. init puts the shared TfrmTevakaDM
 * options back to known values before every test, and cleanup drops the spy before the window.
 * Options the code writes are read back from the registry through storedInteger, and web links are
 * caught by UrlReceiver instead of reaching the desktop.
 */
#include "ReadingFixture.h"
#include "tests/support/TestSupport.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlPage.h"
#include "common/HtmlView.h"
#include "data/dmClients.h"
#include "data/dmTevaka.h"
#include "reading/ContentDataset.h"
#include "reading/OtherTranslation.h"
#include "reading/ReaderCommands.h"
#include "reading/SuttaTree.h"
#include "reading/SuttaTreeModel.h"
#include "settings/Registry.h"
#include "look/LanguageManager.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

namespace {

// Upper bound in milliseconds for any single page or document load; waitPage and the
// other-translation spy give up after it.
constexpr int kLoadTimeout = 20000;

// Shorthand for runScript; the tests read page state straight back from the DOM through it.
QVariant js(THtmlView *view, const QString &script)
{
    return runScript(view, script);
}

// Reads an integer option as stored under the current user's options key, so tests check what was
// written rather than an in-memory value. When the key cannot be opened, the fallback absent comes
// back, -999 unless given.
int storedInteger(const QString &name, int absent = -999)
{
    Registry::Key key;
    qint32 v = absent;
    if (key.open(Registry::RootKey::CurrentUser, Registry::kOptionsKey, false))
        key.readInteger(name, v);
    return v;
}

// Finds where to click on the element with the given id: the script returns the centre of its
// bounding box in CSS pixels, and that is multiplied by the view's zoom factor to give widget
// pixels. At zoom 1.5 a centre at (40, 10) becomes (60, 15). Anything other than a two-item list
// yields (-1, -1).
QPoint centreOf(THtmlView *view, const QString &id)
{
    const QVariantList r =
        js(view, QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                     .arg(id))
            .toList();
    if (r.size() != 2)
        return QPoint(-1, -1);
    const qreal zoom = view->engineView()->zoomFactor();
    return QPoint(qRound(r[0].toDouble() * zoom), qRound(r[1].toDouble() * zoom));
}

// Mouse events must reach the widget that actually renders the page; for a QWebEngineView that is
// its focus proxy, and the view itself is used when there is no proxy.
QWidget *renderWidget(THtmlView *view)
{
    QWidget *w = view->engineView()->focusProxy();
    return w ? w : view->engineView();
}

} // namespace

// Takes the place of the desktop's http and https handlers, so clicked web links are recorded
// instead of opening a browser; open is the method name passed to QDesktopServices::setUrlHandler,
// so it must stay a slot.
class UrlReceiver : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void treeShape();
    void filterKeys();
    void filter_data();
    void filter();
    void startPosition_data();
    void startPosition();
    void randomStartStaysInCollection();
    void nodeShowsNotice();
    void languageScrollMemory();
    void languageInertWhileInit();
    void zoomInStores();
    void storedZoomOutOfRangeStillOpens();
    void highlightAcrossElementBoundary();
    void externalLinkHandedOut();
    void otherTranslationRules_data();
    void otherTranslationRules();
    void otherTranslationFoundByName();
    void filterFindsFirstSuttaInView();
    void filterNoMatchKeepsPage_data();
    void filterNoMatchKeepsPage();
    void filterClearButtonShowsWholeTree();
    void referenceGoesToSutta();
    void rightClickKeepsSutta();
    void renderAgainKeepsPosition();
    void noticeListsLanguages_data();
    void noticeListsLanguages();

private:
    TfrmMain *openMain();
    bool waitPage();
    // No page completes within ms.
    bool noPageFor(int ms);
    QList<int> suttaIds() const;
    int currentId() const;
    void type(const QString &text);

    // Owns the application folder that the content database, language file and skins file are
    // copied into.
    std::unique_ptr<TestHome> home;
    std::unique_ptr<TfrmTevakaDM> tevaka;
    std::unique_ptr<TfrmClientsDM> clients;
    std::unique_ptr<TfrmMain> main;
    // Counts pageComplete from the current window's reader; openMain creates it and cleanup drops
    // it.
    std::unique_ptr<QSignalSpy> pages;
    UrlReceiver receiver;
};

// The order is fixed: the content database exists before InitAppPath and the data modules, each
// data module is assigned to its global pointer before DataModuleCreate runs, and the clients
// module is created over the tevaka module's database. The English language file is copied beside
// them, and both web schemes go to receiver for the whole run.
void TestReader::initTestCase()
{
    home = std::make_unique<TestHome>();
    QString error;
    QVERIFY2(ReadingFixture::CreateContentDatabase(home->appDir(), &error), qPrintable(error));
    InitAppPath();
    tevaka = std::make_unique<TfrmTevakaDM>();
    frmTevakaDM = tevaka.get();
    QVERIFY(tevaka->DataModuleCreate());
    clients = std::make_unique<TfrmClientsDM>();
    frmClientsDM = clients.get();
    clients->DataModuleCreate(&tevaka->dbTevaka);
    QVERIFY(QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/English.lng"), home->appDir() + "English.lng"));
    QDesktopServices::setUrlHandler("http", &receiver, "open");
    QDesktopServices::setUrlHandler("https", &receiver, "open");
}

// Resets the shared options before every test so each window starts alike: vOpenSutta 1, which
// startPosition relies on to reopen vLastSutta, collection 1, sutta 1, Vietnamese content (1), no
// margin, 100% zoom and the Vietnamese interface (0). Tests that need another start change these
// before openMain.
void TestReader::init()
{
    tevaka->SetDefaultOptions();
    tevaka->vOpenSutta = 1;
    tevaka->vLastTevaka = 1;
    tevaka->vLastSutta = 1;
    tevaka->vLanguageSutta = 1;
    tevaka->vMarginWidth = 0;
    tevaka->vZoomPercent = 100;
    vInterfaceLang = 0;
    receiver.urls.clear();
}

// The spy goes first because it watches an object of the window that is about to be destroyed; the
// language manager is then set back to a fixed id.
void TestReader::cleanup()
{
    pages.reset(); // the other-translation windows go with their owner
    main.reset();
    LangManager().SetLanguageID(1066);
}

// The clients module was created over the tevaka module's database, so it is destroyed first; the
// URL handlers are removed so none still points at receiver.
void TestReader::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    clients.reset();
    tevaka.reset();
}

// Builds a new main window, shows it at a fixed 1000 x 700 size and waits for its first page. The
// spy is created before show, so that first pageComplete is counted. A first page that does not
// complete only warns, and each test checks what it needs.
TfrmMain *TestReader::openMain()
{
    main = std::make_unique<TfrmMain>();
    pages = std::make_unique<QSignalSpy>(main->Reader, &TReaderCommands::pageComplete);
    main->resize(1000, 700);
    main->show();
    if (!waitPage())
        qWarning("first page did not complete");
    return main.get();
}

// Waits for the next pageComplete after the call, polling every 10 ms up to kLoadTimeout. Returns
// false on timeout and otherwise the signal's first argument, so a page that completed but
// reported failure also fails. A completion already counted before the call does not satisfy it.
bool TestReader::waitPage()
{
    const int before = pages->count();
    QElapsedTimer t;
    t.start();
    while (pages->count() == before && t.elapsed() < kLoadTimeout)
        QTest::qWait(10);
    if (pages->count() == before)
        return false;
    QTest::qWait(50); // the scroll restore or highlight just asked for
    return pages->last().at(0).toBool();
}

// Events keep running for the whole interval, so loads started later by timers still show up in
// the count.
bool TestReader::noPageFor(int ms)
{
    const int before = pages->count();
    QTest::qWait(ms);
    return pages->count() == before;
}

// Id of the tree's current row, or -1 when no row is current.
int TestReader::currentId() const
{
    const int r = main->SuttaTree->CurrentRow();
    return r >= 0 ? main->qryTreeSutas->row(r).idTvc : -1;
}

// Clears first so the keys replace the filter instead of adding to it; each character arrives as a
// separate key event, as under real typing.
void TestReader::type(const QString &text)
{
    main->edFilterSutta->clear();
    QTest::keyClicks(main->edFilterSutta, text);
}

// Sutta ids in the current tree, sorted so comparisons ignore tree order; ids from 3000 up are the
// fixture's node rows and are left out.
QList<int> TestReader::suttaIds() const
{
    QList<int> ids;
    for (int r = 0; r < main->qryTreeSutas->count(); ++r)
        if (main->qryTreeSutas->row(r).idTvc < 3000)
            ids << main->qryTreeSutas->row(r).idTvc;
    std::sort(ids.begin(), ids.end());
    return ids;
}

void TestReader::treeShape()
{
    TfrmMain *m = openMain();
    const TSuttaTreeModel *tree = m->qryTreeSutas;
    // The first collection holds five rows: suttas 1 to 3 and nodes 3101 and 3102.
    QCOMPARE(tree->count(), 5);
    // Parents by key: sutta 1 under node 101, suttas 2 and 3 under node 102, 102 under 101.
    auto parentId = [&](int idTvc) {
        // An invalid parent index marks a top-level row and gives -1.
        const QModelIndex p = tree->parent(tree->indexOf(tree->locate(idTvc)));
        return p.isValid() ? tree->row(tree->rowOf(p)).idTvc : -1;
    };
    QCOMPARE(parentId(3101), -1);
    QCOMPARE(parentId(3102), 3101);
    QCOMPARE(parentId(1), 3101);
    QCOMPARE(parentId(2), 3102);
    QCOMPARE(parentId(3), 3102);
    QCOMPARE(tree->row(tree->locate(2)).nameEng, QString::fromUtf8("Sāmaññaphalasutta")); // Pali in place of English
    QCOMPARE(tree->row(tree->locate(2)).hasOther, 1);
    // Fav 3 is what FavSutta gives for a sutta with another translation and no importance mark.
    QCOMPARE(tree->row(tree->locate(2)).fav, 3);
    QCOMPARE(tree->row(tree->locate(1)).fav, 0);
    // The nested node starts expanded.
    QVERIFY(m->dbtSutas->isExpanded(tree->indexOf(tree->locate(3102))));

    // The number toggle: column and caption follow each other.
    QVERIFY(m->dbtSutas->isColumnHidden(TSuttaTreeModel::colNUMBER_TVC));
    QVERIFY(!m->acShowIndexSutas->isChecked());
    QCOMPARE(m->acShowIndexSutas->text(), QString::fromUtf8("Hiện thứ tự bài kinh"));
    m->acShowIndexSutas->trigger();
    QVERIFY(!m->dbtSutas->isColumnHidden(TSuttaTreeModel::colNUMBER_TVC));
    QVERIFY(m->acShowIndexSutas->isChecked()); // the tick says the numbers show
    QCOMPARE(m->acShowIndexSutas->text(), QString::fromUtf8("Hiện thứ tự bài kinh"));
    // Under the Vietnamese interface the caption stays the same whichever way the toggle goes;
    // with vInterfaceLang at 1, the next toggle both hides the column again and switches the
    // caption to English.
    vInterfaceLang = 1;
    m->acShowIndexSutas->trigger();
    QCOMPARE(m->acShowIndexSutas->text(), QString("Show number of sutta"));
    QVERIFY(m->dbtSutas->isColumnHidden(TSuttaTreeModel::colNUMBER_TVC));
    QVERIFY(!m->acShowIndexSutas->isChecked());

    // A collection command reloads the tree of that collection.
    m->acMN->trigger();
    QVERIFY(waitPage());
    // Collection 2 holds suttas 35 and 36, and CurrentTVK follows vTevakaBook.
    QCOMPARE(m->vTevakaBook, 2);
    QCOMPARE(suttaIds(), QList<int>({35, 36}));
    QCOMPARE(m->CurrentTVK(), 2);
}

void TestReader::filterKeys()
{
    TfrmMain *m = openMain();
    QCOMPARE(m->SuttaTree->CurrentRow(), 0);
    // Only releases are sent because the edit reacts to them; Up on row 0 and Down past the last
    // row stop at the ends instead of wrapping.
    QTest::keyRelease(m->edFilterSutta, Qt::Key_Up);
    QCOMPARE(m->SuttaTree->CurrentRow(), 0); // already at the start
    QTest::keyRelease(m->edFilterSutta, Qt::Key_Down);
    QTest::keyRelease(m->edFilterSutta, Qt::Key_Down);
    QCOMPARE(m->SuttaTree->CurrentRow(), 2);
    QTest::keyRelease(m->edFilterSutta, Qt::Key_Up);
    QCOMPARE(m->SuttaTree->CurrentRow(), 1);
    for (int i = 0; i < 10; ++i)
        QTest::keyRelease(m->edFilterSutta, Qt::Key_Down);
    QCOMPARE(m->SuttaTree->CurrentRow(), m->qryTreeSutas->count() - 1); // stops at the end
    // Return leaves the current row where it is.
    QTest::keyRelease(m->edFilterSutta, Qt::Key_Return);
    QCOMPARE(m->SuttaTree->CurrentRow(), m->qryTreeSutas->count() - 1);
    // Left and Right reload: back on the first row, and the page follows.
    QTest::keyRelease(m->edFilterSutta, Qt::Key_Right);
    QCOMPARE(m->SuttaTree->CurrentRow(), 0);
    // The page follows once the keys pause.
    QTRY_COMPARE(m->CurrentTVC(), m->qryTreeSutas->row(0).idTvc < 3000 ? m->qryTreeSutas->row(0).idTvc : 0);
    // Left reloads as Right does: the row moved down just before goes back to row 0.
    QTest::keyRelease(m->edFilterSutta, Qt::Key_Down);
    QTest::keyRelease(m->edFilterSutta, Qt::Key_Left);
    QCOMPARE(m->SuttaTree->CurrentRow(), 0);
}

void TestReader::filter_data()
{
    // nameLang is the name column handed to ViewSuttaName: 0 Pali, 1 Vietnamese, 2 English.
    // expected lists the sutta ids left after filtering, sorted.
    QTest::addColumn<int>("nameLang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("Vietnamese, case ignored") << 1 << "KINH" << QList<int>({1, 2, 3});
    QTest::newRow("underscore is one letter") << 1 << "ph_m" << QList<int>({1});
    QTest::newRow("percent is any run") << 1 << QString::fromUtf8("sa%quả") << QList<int>({2});
    QTest::newRow("diacritics folded") << 1 << "pham vong" << QList<int>({1});
    QTest::newRow("folded Pali") << 0 << "brahmajala" << QList<int>({1});
    QTest::newRow("nothing") << 1 << "xyz" << QList<int>();
    QTest::newRow("Pali") << 0 << QString::fromUtf8("AMBAṬṬHA") << QList<int>({3});
    QTest::newRow("English tests the stored name") << 2 << QString::fromUtf8("sāmañña") << QList<int>();
    // The surrounding blanks are trimmed before matching.
    QTest::newRow("English") << 2 << " net " << QList<int>({1});
}

void TestReader::filter()
{
    QFETCH(int, nameLang);
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);
    TfrmMain *m = openMain();
    m->SuttaTree->ViewSuttaName(nameLang);
    m->edFilterSutta->setText(text);
    // The filter is applied through the edit's key-release handling, as filterKeys shows, so a key
    // release follows setText.
    QTest::keyRelease(m->edFilterSutta, Qt::Key_End);
    QCOMPARE(suttaIds(), expected);
    // Every node of the collection stays while some sutta matches.
    QCOMPARE(m->qryTreeSutas->locate(3101) >= 0, !expected.isEmpty());
    QCOMPARE(m->qryTreeSutas->locate(3102) >= 0, !expected.isEmpty());
}

void TestReader::startPosition_data()
{
    QTest::addColumn<int>("lastSutta");
    QTest::addColumn<int>("expectedTvc");
    QTest::newRow("last sutta") << 3 << 3;
    // A stored last sutta outside the opened collection, or one that does not exist, falls back to
    // the first row.
    QTest::newRow("last sutta of another collection") << 35 << -1;
    QTest::newRow("unknown sutta") << 2999 << -1;
}

void TestReader::startPosition()
{
    QFETCH(int, lastSutta);
    QFETCH(int, expectedTvc);
    tevaka->vLastSutta = lastSutta;
    TfrmMain *m = openMain();
    const int r = m->SuttaTree->CurrentRow();
    if (expectedTvc < 0)
        QCOMPARE(r, 0);
    else
        QCOMPARE(m->qryTreeSutas->row(r).idTvc, expectedTvc);
}

void TestReader::randomStartStaysInCollection()
{
    // vOpenSutta 2 lets the window pick its start itself; eight openings check that it lands on a
    // collection from 1 to 5 and, where the fixture has a tree, on a sutta of that tree.
    tevaka->vOpenSutta = 2;
    QSet<int> seen;
    for (int i = 0; i < 8; ++i) {
        TfrmMain *m = openMain();
        const int book = m->vTevakaBook;
        QVERIFY(book >= 1 && book <= 5);
        const int r = m->SuttaTree->CurrentRow();
        if (book == 1 || book == 2) {
            const int id = m->qryTreeSutas->row(r).idTvc;
            QVERIFY2(suttaIds().contains(id), qPrintable(QString::number(id)));
            seen << id;
        } else {
            QCOMPARE(r, -1); // the fixture holds no tree there
        }
        // cleanup is called by hand so each pass starts without the previous window and spy, as
        // between separate tests.
        cleanup();
    }
}

void TestReader::nodeShowsNotice()
{
    TfrmMain *m = openMain();
    // Locating a node row loads no sutta: the sutta query is empty, CurrentTVC is 0 and the page
    // shows the node's name instead.
    m->SuttaTree->Locate(3101);
    QVERIFY(waitPage());
    QVERIFY(m->qryTevakaSutas->IsEmpty());
    QCOMPARE(m->CurrentTVC(), 0);
    QVERIFY(m->ebContent->html().contains(QString::fromUtf8("Phẩm Giới").toUtf8()));
    m->SuttaTree->Locate(3);
    QVERIFY(waitPage());
    m->btnEng->click(); // sutta 3 has no English text
    QVERIFY(waitPage());
    // The no-data notice replaces the missing text.
    QVERIFY(m->ebContent->html().contains(QString::fromUtf8("Chưa có dữ liệu...").toUtf8()));
}

void TestReader::languageScrollMemory()
{
    TfrmMain *m = openMain();
    QCOMPARE(m->vCurrentLangSutta, 1);
    m->ebContent->setScrollPosition(800);
    QTRY_COMPARE(m->ebContent->scrollPosition(), 800);
    // Leaving Vietnamese keeps its scroll position in vVScrollPosVIE and stores the new content
    // language, 0 for Pali, under LanguageSutta.
    m->btnPali->click();
    QVERIFY(waitPage());
    QCOMPARE(m->vCurrentLangSutta, 0);
    QCOMPARE(m->vVScrollPosVIE, 800);
    QCOMPARE(storedInteger("LanguageSutta"), 0);
    // Coming back to Vietnamese restores the 800 it kept.
    m->btnViet->click();
    QVERIFY(waitPage());
    QCOMPARE(m->vCurrentLangSutta, 1);
    QTRY_COMPARE(m->ebContent->scrollPosition(), 800);
    // The page is laid out in full once shown, so positions measure the real page.
    QTRY_VERIFY(js(m->ebContent, "document.documentElement.classList.contains('tevaka-laid-out')").toBool());
    // A change of sutta forgets the positions.
    m->SuttaTree->Locate(2);
    QVERIFY(waitPage());
    QCOMPARE(m->vVScrollPosVIE, 0);
    QTRY_COMPARE(m->ebContent->scrollPosition(), 0);
}

void TestReader::languageInertWhileInit()
{
    TfrmMain *m = openMain();
    const int stored = storedInteger("LanguageSutta");
    const QByteArray page = m->ebContent->html();
    // While vIsInit is set, SetContentLanguage must change nothing: not the window's or the
    // options' language, not the stored option, not the page html. Once it is cleared, the same
    // call takes effect and is stored.
    m->vIsInit = true;
    m->Reader->SetContentLanguage(2);
    QCOMPARE(m->vCurrentLangSutta, 1);
    QCOMPARE(tevaka->vLanguageSutta, 1);
    QCOMPARE(storedInteger("LanguageSutta"), stored);
    QCOMPARE(m->ebContent->html(), page);
    m->vIsInit = false;
    m->Reader->SetContentLanguage(2);
    QCOMPARE(m->vCurrentLangSutta, 2);
    QCOMPARE(storedInteger("LanguageSutta"), 2);
}

void TestReader::zoomInStores()
{
    TfrmMain *m = openMain();
    QCOMPARE(m->ebContent->zoomPercent(), 100);
    // Each zoom step is 10 percent: five steps take 100 to 150 and one step out gives 140, and
    // every change is stored under ZoomPercent.
    for (int i = 0; i < 5; ++i)
        m->acZoomIn->trigger();
    QCOMPARE(m->ebContent->zoomPercent(), 150);
    QCOMPARE(storedInteger("ZoomPercent"), 150);
    // The zoom stays across a page load.
    m->SuttaTree->Locate(2);
    QVERIFY(waitPage());
    QCOMPARE(m->ebContent->zoomPercent(), 150);
    m->acZoomOut->trigger();
    QCOMPARE(storedInteger("ZoomPercent"), 140);
}

void TestReader::storedZoomOutOfRangeStillOpens()
{
    // A stored zoom far beyond the limit is clamped to THtmlView::MaxZoomPercent instead of
    // stopping the window from opening.
    tevaka->vZoomPercent = 100000;
    TfrmMain *m = openMain();
    QCOMPARE(m->ebContent->zoomPercent(), THtmlView::MaxZoomPercent);
    QVERIFY(m->ebContent->scrollPosition() >= 0); // a page is shown
}

void TestReader::highlightAcrossElementBoundary()
{
    TfrmMain *m = openMain();
    // Starting far down the page lets the test see the jump back to the first match.
    m->ebContent->setScrollPosition(1500);
    QTRY_COMPARE(m->ebContent->scrollPosition(), 1500);
    // Upper case with marks: the match ignores case, and the highlighted pieces joined together
    // must give the page's own spelling, so a match spread over several elements still counts as
    // one.
    m->vFindSuttaStr = QString::fromUtf8("SĀVATTHĪ");
    m->Reader->ViewSutta(1);
    QVERIFY(waitPage());
    // Joins the text of every highlighted piece and appends the background colour of the first
    // after a bar; yellow reads as rgb(255, 255, 0).
    const QString script = "(function(){var s=document.querySelectorAll('[data-tevaka-highlight]');"
                           "var t='';for(var i=0;i<s.length;i++)t+=s[i].textContent;"
                           "return t+'|'+(s.length?getComputedStyle(s[0]).backgroundColor:'');})()";
    QTRY_COMPARE(js(m->ebContent, script).toString(), QString::fromUtf8("Sāvatthī|rgb(255, 255, 0)"));
    // The first occurrence is scrolled to the top (it is near the start of the page).
    QTRY_VERIFY(m->ebContent->scrollPosition() < 200);

    // A phrase that is not there: no highlight, the page stays at the top.
    m->vFindSuttaStr = "nowhere at all";
    m->Reader->ViewSutta(1);
    QVERIFY(waitPage());
    QCOMPARE(js(m->ebContent, "document.querySelectorAll('[data-tevaka-highlight]').length").toInt(), 0);
    // Without a match the page opens exactly at the top, not at a position kept from before.
    QCOMPARE(m->ebContent->scrollPosition(), 0);
}

void TestReader::externalLinkHandedOut()
{
    TfrmMain *m = openMain();
    const QByteArray page = m->ebContent->html();
    // Clicks the centre of the element with id web as a user would, so the link goes through the
    // page's own navigation handling; the URL must reach receiver and the html must stay the same.
    QTest::mouseClick(renderWidget(m->ebContent), Qt::LeftButton, {}, centreOf(m->ebContent, "web"));
    QTRY_COMPARE(receiver.urls, QList<QUrl>({QUrl("https://example.org/tevaka")}));
    // Gives any navigation that did start time to replace the page before the html is compared.
    QTest::qWait(200);
    QCOMPARE(m->ebContent->html(), page);
    QVERIFY(js(m->ebContent, "document.getElementById('web') !== null").toBool()); // the page stayed
}

void TestReader::otherTranslationRules_data()
{
    QTest::addColumn<int>("interfaceLang");
    QTest::newRow("Vietnamese interface") << 0;
    QTest::newRow("English interface") << 1;
}

void TestReader::otherTranslationRules()
{
    QFETCH(int, interfaceLang);
    TfrmMain *m = openMain();
    // Choosing an entry in the interface combo box sets vInterfaceLang to its index.
    m->bcbLanguage->setCurrentIndex(interfaceLang);
    QCOMPARE(vInterfaceLang, interfaceLang);
    // The toolbar button is shown and enabled exactly when its command is.
    auto commandIs = [m](bool on) {
        return m->acOtherTranslate->isEnabled() == on && m->acOtherTranslate->isVisible() == on
               && m->btnOtherTranslate->isVisibleTo(m) == on && m->btnOtherTranslate->isEnabled() == on;
    };
    QVERIFY(commandIs(false)); // sutta 1 has none
    m->SuttaTree->Locate(2);
    QVERIFY(waitPage());
    QVERIFY(commandIs(true));
    QCOMPARE(m->acOtherTranslate->text(),
             interfaceLang == 0 ? QString::fromUtf8("Bản dịch khác...") : QString("Other translation..."));
    // The command needs a sutta with another translation, read in Vietnamese: sutta 2 in
    // Vietnamese turns it on, Pali or English content turns it off, and sutta 3 has none.
    m->btnPali->click();
    QVERIFY(waitPage());
    QVERIFY(commandIs(false));
    m->btnEng->click();
    QVERIFY(waitPage());
    QVERIFY(commandIs(false));
    m->btnViet->click();
    QVERIFY(waitPage());
    QVERIFY(commandIs(true));
    m->SuttaTree->Locate(3);
    QVERIFY(waitPage());
    QVERIFY(commandIs(false));
}

void TestReader::otherTranslationFoundByName()
{
    TfrmMain *m = openMain();
    m->SuttaTree->Locate(2);
    QVERIFY(waitPage());
    m->acOtherTranslate->trigger();
    // The window is looked up by sutta id through its object name, frmOtherTranslation followed by
    // the id.
    TfrmOtherTranslation *w = TfrmOtherTranslation::Find(2);
    QVERIFY(w);
    QCOMPARE(w->objectName(), QString("frmOtherTranslation2"));
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Kinh Sa Môn Quả - Bản dịch khác..."));
    QSignalSpy loaded(w->ebOtherContent, &THtmlView::documentComplete);
    QVERIFY(loaded.wait(kLoadTimeout));
    // Its own colours stay; a web link opens outside.
    QVERIFY(w->ebOtherContent->html().contains("#c0ffc0"));
    QTest::mouseClick(renderWidget(w->ebOtherContent), Qt::LeftButton, {}, centreOf(w->ebOtherContent, "web"));
    QTRY_COMPARE(receiver.urls, QList<QUrl>({QUrl("https://example.org/other")}));

    // Found again: no second window; a minimised one comes back.
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    m->acOtherTranslate->trigger();
    int count = 0;
    // Counts every top-level other-translation window, so a second window for the same sutta would
    // give 2.
    for (QWidget *top : QApplication::topLevelWidgets())
        count += qobject_cast<TfrmOtherTranslation *>(top) ? 1 : 0;
    QCOMPARE(count, 1);
    QTRY_VERIFY(!w->isMinimized());

    // Its zoom is its own and stored nowhere.
    const int stored = storedInteger("ZoomPercent");
    // One step in takes this window from 100 to 110, while the main view stays at 100 and the
    // stored option is untouched.
    w->acZoomIn->trigger();
    QCOMPARE(w->ebOtherContent->zoomPercent(), 110);
    QCOMPARE(m->ebContent->zoomPercent(), 100);
    QCOMPARE(storedInteger("ZoomPercent"), stored);
}

void TestReader::filterFindsFirstSuttaInView()
{
    TfrmMain *m = openMain();
    m->dbtSutas->setFixedHeight(30); // one row high: the match lies below the first rows
    QTest::qWait(50);
    QCOMPARE(m->CurrentTVC(), 1);
    type("ambattha"); // folded: "Kinh Ambaṭṭha"
    QCOMPARE(suttaIds(), QList<int>({3}));
    QCOMPARE(currentId(), 3); // the sutta, not a node row above it
    // The current row's centre must lie inside the viewport, so the tree has scrolled the match
    // into view.
    const QModelIndex index = m->qryTreeSutas->indexOf(m->SuttaTree->CurrentRow(), m->dbtSutas->treePosition());
    QVERIFY(m->dbtSutas->viewport()->rect().contains(m->dbtSutas->visualRect(index).center()));
    // The page follows once typing pauses, not at every key.
    QCOMPARE(m->CurrentTVC(), 1);
    // waitPage returns once the delayed load completes, and only then has CurrentTVC moved to 3.
    QVERIFY(waitPage());
    QCOMPARE(m->CurrentTVC(), 3);
    QVERIFY(!m->SuttaTree->lblNoMatch->isVisible());
}

void TestReader::filterNoMatchKeepsPage_data()
{
    QTest::addColumn<int>("interfaceLang");
    QTest::addColumn<QString>("message");
    QTest::newRow("Vietnamese") << 0 << QString::fromUtf8("Không tìm thấy bài kinh nào");
    QTest::newRow("English") << 1 << QString("No sutta found");
}

void TestReader::filterNoMatchKeepsPage()
{
    QFETCH(int, interfaceLang);
    QFETCH(QString, message);
    TfrmMain *m = openMain();
    // Set after opening, so the message's language is taken when the filter runs, not when the
    // window was built.
    vInterfaceLang = interfaceLang;
    const QByteArray page = m->ebContent->html();
    // No name contains zzq, so the tree empties, the no-match label shows in the interface
    // language and no page loads for 600 ms.
    type("zzq");
    QVERIFY(m->SuttaTree->NoMatch());
    QVERIFY(m->SuttaTree->lblNoMatch->isVisible());
    QCOMPARE(m->SuttaTree->lblNoMatch->text(), message);
    QCOMPARE(m->qryTreeSutas->count(), 0);
    QVERIFY(noPageFor(600));
    QCOMPARE(m->CurrentTVC(), 1);
    QCOMPARE(m->ebContent->html(), page);
    // A collection command with that filter keeps the page too.
    m->acMN->trigger();
    QVERIFY(m->SuttaTree->lblNoMatch->isVisible());
    QVERIFY(noPageFor(300));
    QCOMPARE(m->CurrentTVC(), 1);
    // A text that matches again takes the message away.
    type("kinh");
    QVERIFY(!m->SuttaTree->lblNoMatch->isVisible());
    // In collection 2, kinh matches suttas 35 and 36.
    QCOMPARE(suttaIds(), QList<int>({35, 36}));
}

void TestReader::filterClearButtonShowsWholeTree()
{
    TfrmMain *m = openMain();
    type("ambattha");
    QVERIFY(waitPage());
    QCOMPARE(m->CurrentTVC(), 3);
    QToolButton *clear = nullptr;
    // The line edit's clear button is a child QToolButton that is visible only while there is
    // text; the last visible one found is taken.
    for (QToolButton *b : m->edFilterSutta->findChildren<QToolButton *>())
        if (b->isVisible())
            clear = b;
    QVERIFY(clear);
    QTest::mouseClick(clear, Qt::LeftButton);
    // Clearing brings back all five rows; the sutta being read stays current and no page loads for
    // 500 ms.
    QTRY_COMPARE(m->qryTreeSutas->count(), 5);
    QVERIFY(m->edFilterSutta->text().isEmpty());
    QCOMPARE(suttaIds(), QList<int>({1, 2, 3}));
    QCOMPARE(currentId(), 3); // the sutta being read stays current, and its page stays
    QVERIFY(noPageFor(500));
    QCOMPARE(m->CurrentTVC(), 3);
}

void TestReader::referenceGoesToSutta()
{
    TfrmMain *m = openMain();
    QCOMPARE(m->vTevakaBook, 1);
    // A typed reference such as mn 2 switches to the collection that holds it, checks that
    // collection's command, leaves its whole tree unfiltered and makes the referenced sutta
    // current; the page follows after the pause.
    type("mn 2");
    QCOMPARE(m->vTevakaBook, 2);
    QVERIFY(m->acMN->isChecked());
    QCOMPARE(suttaIds(), QList<int>({35, 36})); // the whole tree of the collection
    QCOMPARE(currentId(), 36);
    QVERIFY(waitPage());
    QCOMPARE(m->CurrentTVC(), 36);
    // A reference with no blank works too, and it brings back collection 1.
    type("DN3");
    QCOMPARE(m->vTevakaBook, 1);
    QCOMPARE(suttaIds(), QList<int>({1, 2, 3}));
    QCOMPARE(currentId(), 3);
    QVERIFY(waitPage());
    QCOMPARE(m->CurrentTVC(), 3);
    // A collection command keeps its own collection: the reference names nothing there.
    m->acMN->trigger();
    QCOMPARE(m->vTevakaBook, 2);
    // The edit still holds DN3, which names nothing in collection 2, so the tree shows no match.
    QVERIFY(m->SuttaTree->NoMatch());
    // Not a stored uid: a name filter.
    type("mn 9");
    QCOMPARE(m->vTevakaBook, 2);
    QVERIFY(m->SuttaTree->NoMatch());
}

void TestReader::rightClickKeepsSutta()
{
    TfrmMain *m = openMain();
    QCOMPARE(currentId(), 1);
    QWidget *viewport = m->dbtSutas->viewport();
    const QPoint at =
        m->dbtSutas->visualRect(m->qryTreeSutas->indexOf(m->qryTreeSutas->locate(2), m->dbtSutas->treePosition()))
            .center();
    // A right click is sent as a press, an explicit QContextMenuEvent and a release, because QTest
    // mouse presses raise no context menu. The popup must appear without moving the current row
    // off sutta 1 and without loading a page.
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menuEvent);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    QTRY_VERIFY(m->ppTreeSutas->isVisible());
    QCOMPARE(currentId(), 1);
    m->ppTreeSutas->close();
    QVERIFY(noPageFor(300));
    QCOMPARE(m->CurrentTVC(), 1);
    // The left button still selects.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QCOMPARE(currentId(), 2);
}

void TestReader::renderAgainKeepsPosition()
{
    // The skins file gives bcbInterface more than one entry; it is removed at the end because
    // QFile::copy will not overwrite a file that already exists.
    QVERIFY(QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/AllSkins.skinres"),
                        home->appDir() + "AllSkins.skinres"));
    TfrmMain *m = openMain();
    QVERIFY(m->bcbInterface->count() > 1);
    m->ebContent->setScrollPosition(900);
    QTRY_COMPARE(m->ebContent->scrollPosition(), 900);

    // New colours from the options: the page is composed again where the reader is.
    tevaka->vBgColor = 0x00203040;
    // ApplyOptions composes the page again and returns to the reader's scroll position.
    m->ApplyOptions();
    QVERIFY(waitPage());
    QTRY_COMPARE(m->ebContent->scrollPosition(), 900);
    QCOMPARE(js(m->ebContent, "getComputedStyle(document.body).backgroundColor").toString(),
             QString("rgb(64, 48, 32)"));

    // Another skin: the same.
    m->ebContent->setScrollPosition(700);
    QTRY_COMPARE(m->ebContent->scrollPosition(), 700);
    // Picks index 2 when 1 is current and 1 otherwise, so the skin always changes.
    m->bcbInterface->setCurrentIndex(m->bcbInterface->currentIndex() == 1 ? 2 : 1);
    QVERIFY(waitPage());
    QTRY_COMPARE(m->ebContent->scrollPosition(), 700);

    // The search phrase still wins over the position.
    m->vFindSuttaStr = QString::fromUtf8("Sāvatthī");
    m->ApplyOptions();
    QVERIFY(waitPage());
    QTRY_VERIFY(js(m->ebContent, "document.querySelectorAll('[data-tevaka-highlight]').length").toInt() > 0);
    QTRY_VERIFY(m->ebContent->scrollPosition() < 200);
    QFile::remove(home->appDir() + "AllSkins.skinres");
}

void TestReader::noticeListsLanguages_data()
{
    QTest::addColumn<int>("interfaceLang");
    QTest::addColumn<int>("idTvc");
    QTest::addColumn<int>("contentLang");
    QTest::addColumn<QString>("line");
    // Sutta 3 has no English text, so asking for English (2) shows the no-data notice and then a
    // line listing the languages it does have, in the interface language.
    QTest::newRow("Vietnamese interface") << 0 << 3 << 2 << QString::fromUtf8("Bài kinh này có: Pāli, Tiếng Việt.");
    QTest::newRow("English interface") << 1 << 3 << 2 << QString::fromUtf8("This sutta is available in: Pāli, Vietnamese.");
    // A node row gets no such line.
    QTest::newRow("node row") << 1 << 3101 << 2 << QString();
}

void TestReader::noticeListsLanguages()
{
    QFETCH(int, interfaceLang);
    QFETCH(int, idTvc);
    QFETCH(int, contentLang);
    QFETCH(QString, line);
    // Set before opening, so the window is built with that interface language.
    vInterfaceLang = interfaceLang;
    TfrmMain *m = openMain();
    QVERIFY(m->SuttaTree->Locate(idTvc));
    QVERIFY(waitPage());
    m->Reader->SetContentLanguage(contentLang);
    QVERIFY(waitPage());
    const QString text = js(m->ebContent, "document.body.innerText").toString();
    // Only sutta rows get the no-data notice; ids from 3000 up are nodes.
    if (idTvc < 3000)
        QVERIFY2(text.contains(interfaceLang == 0 ? QString::fromUtf8("Chưa có dữ liệu...") : QString("No data to display...")),
                 qPrintable(text));
    if (line.isEmpty()) {
        QVERIFY2(!text.contains(QString::fromUtf8("Bài kinh này có")) && !text.contains("available in"), qPrintable(text));
    } else {
        QVERIFY2(text.contains(line), qPrintable(text));
    }
}

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    // The custom scheme is registered before the QApplication exists.
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    // Tests destroy their main window, which would otherwise end the application when the last
    // window closes.
    app.setQuitOnLastWindowClosed(false);
    TestReader test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Reader.moc"
