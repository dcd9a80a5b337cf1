/*
 * Tests the passage organiser window (TfrmFocusHighlight) inside a running main window provided by
 * MainFixture. init starts the fixture and resets SUTTA_TEXT_FOCUS to three passages, and cleanup
 * stops the fixture, which also disposes of the organiser. Each test opens the window through the
 * main window's acOrganization action. It then drives the search box, the book filter combo, the
 * list view and the edit fields. The checks read the shared cursor frmClientsDM->qryFocus (its SQL
 * text, parameters, position and count), the database rows and the main window's book and sutta.
 * Message boxes are answered in advance with AnswerNextBox, which also captures their text.
 */
#include "MarksFixture.h"
#include "tests/support/TestSupport.h"
#include "app/DataModules.h"
#include "app/Main.h"
#include "common/HtmlView.h"
#include "data/SqlCursor.h"
#include "data/dmClients.h"
#include "marks/FocusEdit.h"
#include "marks/FocusHighlight.h"
#include "marks/MarksCommands.h"
#include "reading/SuttaTree.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace MarksFixture;

// The passage organiser: its list statement, the list and the right pane on
// the shared passage cursor, going to the passage's sutta, pending edits.
class TestFocusHighlight : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void statementShapes_data();
    void statementShapes();
    void emptyResult();
    void searchKeys();
    void toggleGoesToSuttaAndPaints();
    void toggleReleasedNeverMoves();
    void pemutaPassageNeverMovesMain();
    void movingSavesPendingEdits();
    void pendingEditsKeptThroughReload_data();
    void pendingEditsKeptThroughReload();
    void captureWhileOpenIsListed();
    void oneWindowAndNotOpenMessage();
    void englishInterface();

private:
    TfrmFocusHighlight *open();
    void selectRow(TfrmFocusHighlight *w, int r);

    MainFixture fx;
};

void TestFocusHighlight::init()
{
    QVERIFY(fx.Start());
    QSqlQuery q(fx.Db());
    // Deleting first means every test sees exactly these three passages, whatever an earlier test
    // saved. The second argument of AddPassage is the book (the filter and A_TVK tests rely on it)
    // and the third is the sutta. The titles and the keyword 'đạo lý' are what the search tests
    // match against.
    QVERIFY(q.exec("delete from SUTTA_TEXT_FOCUS"));
    QVERIFY(AddPassage(fx.Db(), 1, 1, 1, QString::fromUtf8("Giới đức"), "sila", 1));
    QVERIFY(AddPassage(fx.Db(), 2, 2, 35, QString::fromUtf8("Căn bản pháp môn"), QString::fromUtf8("đạo lý"), 2));
    QVERIFY(AddPassage(fx.Db(), 3, 3, 187, "Numbered", "", 4));
}

void TestFocusHighlight::cleanup()
{
    fx.Stop(); // the organiser goes with the main window
}

// Opens the organiser the way a user would, through the action. The short wait lets the window's
// first list load settle before tests read it. Returns null when no window named frmFocusHighlight
// was created.
TfrmFocusHighlight *TestFocusHighlight::open()
{
    fx.main->acOrganization->trigger();
    auto *w = fx.main->findChild<TfrmFocusHighlight *>("frmFocusHighlight");
    if (w)
        QTest::qWait(50);
    return w;
}

// Tests move the shared passage cursor only through the list view's current index, so the checks
// on qryFocus that follow rely on the view moving the cursor.
void TestFocusHighlight::selectRow(TfrmFocusHighlight *w, int r)
{
    w->gtvFocus->setCurrentIndex(w->gtvFocus->model()->index(r, TFocusListModel::colTitle));
}

// Each row gives the filter index and the search text. It expects the text appended to
// vDefFocusSQL, the two parameter values (an invalid QVariant when unset) and the row count. For
// example, '  đạo  ' is trimmed, upper-cased and wrapped to '%ĐẠO%', which matches only passage 2
// by its keyword. Filter 3 with 'numb' joins both conditions with 'and' and finds 'Numbered' in
// book 3. Filter 5 finds nothing because no passage is in book 5.
void TestFocusHighlight::statementShapes_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QVariant>("tvk");
    QTest::addColumn<QVariant>("searchText");
    QTest::addColumn<int>("rows");
    // The condition compares the upper-cased title or keyword, so the search text must arrive
    // upper-cased. Its spacing must match the window's text exactly, because SelectSQL is compared
    // as a string.
    const QString condition =
        " ((upper(F.NAME_FOC) like :SEARCH_TEXT) or  (upper(F.KEYWORD_FOC) like :SEARCH_TEXT))";
    QTest::newRow("Tiểu Bộ, no search") << 5 << "" << "\n where F.TVK_SUT = :A_TVK " << QVariant(5) << QVariant() << 0;
    QTest::newRow("all, search with blanks") << 0 << QString::fromUtf8("  đạo  ") << "\n where \n" + condition
                                             << QVariant() << QVariant(QString::fromUtf8("%ĐẠO%")) << 1;
    QTest::newRow("Tăng Chi Bộ and search") << 3 << "numb"
                                            << "\n where F.TVK_SUT = :A_TVK \n and \n" + condition << QVariant(3)
                                            << QVariant("%NUMB%") << 1;
    QTest::newRow("all, nothing") << 0 << "" << "" << QVariant() << QVariant() << 3;
}

void TestFocusHighlight::statementShapes()
{
    QFETCH(int, filter);
    QFETCH(QString, search);
    QFETCH(QString, tail);
    QFETCH(QVariant, tvk);
    QFETCH(QVariant, searchText);
    QFETCH(int, rows);
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    w->edSearch->setText(search);
    w->cbSuttaType->setCurrentIndex(filter); // reloads
    // Setting the combo to the index it already has (0 in two rows) emits no change signal, so
    // LoadList is called directly to build the statement in every row.
    w->LoadList();
    TSqlCursor *focus = frmClientsDM->qryFocus;
    QCOMPARE(focus->SelectSQL, frmClientsDM->vDefFocusSQL + tail);
    QCOMPARE(focus->Param("A_TVK"), tvk);
    QCOMPARE(focus->Param("SEARCH_TEXT"), searchText);
    // The list model is checked as well, so that it follows the cursor's count.
    QCOMPARE(focus->RecordCount(), rows);
    QCOMPARE(w->gtvFocus->model()->rowCount(), rows);
}

void TestFocusHighlight::emptyResult()
{
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    QVERIFY(!w->lbEmpty->isVisible());
    // The pane's HTML is captured once it has loaded, so the later comparison proves that an empty
    // result neither clears nor replaces it.
    QTRY_VERIFY_WITH_TIMEOUT(!w->ebFocusText->html().isEmpty(), 5000);
    const QByteArray shown = w->ebFocusText->html();
    w->edSearch->setText("no such passage");
    // The reload is driven by the key release. setText alone sends no key event.
    QTest::keyRelease(w->edSearch, Qt::Key_E);
    QCOMPARE(frmClientsDM->qryFocus->RecordCount(), 0);
    QVERIFY(w->lbEmpty->isVisible());
    QCOMPARE(w->lbEmpty->text(), QString::fromUtf8("Không có ghi chép nào!"));
    QCOMPARE(w->ebFocusText->html(), shown);
    QVERIFY(!w->acDelete->isEnabled());
}

void TestFocusHighlight::searchKeys()
{
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    TSqlCursor *focus = frmClientsDM->qryFocus;
    QSignalSpy reloads(focus, &TSqlCursor::rowsChanged);
    // The list starts on row 0 of three, so two Downs reach RecNo 2, the last row, and a third
    // Down stays there.
    QTest::keyRelease(w->edSearch, Qt::Key_Down);
    QTest::keyRelease(w->edSearch, Qt::Key_Down);
    QCOMPARE(focus->RecNo(), 2);
    QTest::keyRelease(w->edSearch, Qt::Key_Down); // at the last row already
    QCOMPARE(focus->RecNo(), 2);
    QTest::keyRelease(w->edSearch, Qt::Key_Up);
    QCOMPARE(focus->RecNo(), 1);
    // Return neither moves the cursor nor reloads. The spy counts rowsChanged, which every reload
    // emits.
    QTest::keyRelease(w->edSearch, Qt::Key_Return);
    QCOMPARE(reloads.count(), 0);
    QCOMPARE(focus->RecNo(), 1);
    QTest::keyClick(w->edSearch, Qt::Key_G);
    QCOMPARE(w->edSearch->text(), QString("g"));
    QCOMPARE(reloads.count(), 2); // closed and opened once
    QCOMPARE(focus->RecordCount(), 1); // "Căn bản pháp môn" has no G; "Giới đức" has
}

void TestFocusHighlight::toggleGoesToSuttaAndPaints()
{
    // Two neighbouring blocks of SN 373's page (a heading and its paragraph) as the passage.
    fx.main->acSN->trigger();
    QVERIFY(fx.WaitPage());
    if (fx.main->CurrentTVC() != 373) {
        QVERIFY(fx.main->SuttaTree->Locate(373));
        QVERIFY(fx.WaitPage());
    }
    // The script returns the texts of the first p whose previous sibling and itself both hold more
    // than five trimmed characters, that is, a heading and its paragraph. If none is found it
    // returns an empty list and the size check fails.
    const QStringList paragraphs =
        MainFixture::Js(fx.main->ebContent,
                        "(function(){var ps=document.querySelectorAll('p');for(var i=0;i<ps.length;i++){"
                        "var b=ps[i].previousElementSibling;if(b&&b.innerText.trim().length>5&&ps[i].innerText.trim().length>5)"
                        "return [b.innerText,ps[i].innerText];}return [];})()")
            .toStringList();
    QCOMPARE(paragraphs.size(), 2);
    // The main window moves to DN (book 1) first, so the later jump to book 4 is a real move the
    // test can observe.
    fx.main->acDN->trigger();
    QVERIFY(fx.WaitPage());
    QCOMPARE(fx.main->vTevakaBook, 1);
    // The passage wraps the two texts as h1 and p, so finding it in the page needs highlight spans
    // in two different blocks.
    const QByteArray text = "\xEF\xBB\xBF<HTML>\r\n<body>\r\n<h1>" + paragraphs[0].toUtf8() + "</h1>\r\n<p>"
                            + paragraphs[1].toUtf8() + "</p>\r\n</body></HTML>\r\n";
    // Passage 10 sits in book 4, sutta 373, the page the texts were taken from.
    QVERIFY(AddPassage(fx.Db(), 10, 4, 373, "two paragraphs", "", 3, text));
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    QSignalSpy painted(w, &TfrmFocusHighlight::passagePainted);
    w->bIsViewSutta->trigger(); // the current passage (DN 1) is shown at once: already on screen
    QTRY_COMPARE_WITH_TIMEOUT(painted.count(), 1, 10000);
    QCOMPARE(fx.main->CurrentTVC(), 1);
    // Locating passage 10 on the shared cursor while the toggle is on moves the main window to
    // book 4, sutta 373, and paints a second time. The longer timeout covers loading the new page.
    QVERIFY(frmClientsDM->qryFocus->Locate("ID_FOC", 10));
    QTRY_COMPARE_WITH_TIMEOUT(painted.count(), 2, 20000);
    QCOMPARE(fx.main->vTevakaBook, 4);
    QCOMPARE(fx.main->CurrentTVC(), 373);
    // The signal's first argument is read as the number of matches, so zero means the passage text
    // was not found in the page.
    QVERIFY2(painted.last().at(0).toInt() >= 1, "the passage was not found in the page");
    // The yellow spans reach into both blocks.
    const int blocks = MainFixture::Js(fx.main->ebContent,
                                       "new Set(Array.from(document.querySelectorAll('[data-tevaka-highlight]'))"
                                       ".filter(function(s){return s.style.backgroundColor==='rgb(255, 255, 0)';})"
                                       ".map(function(s){return s.closest('p,h1');})).size")
                           .toInt();
    // closest('p,h1') maps each yellow span to its block, and the Set drops duplicates. Two or
    // more therefore means the highlight crossed the block boundary.
    QVERIFY2(blocks >= 2, qPrintable(QString::number(blocks)));
}

// With the toggle off, moving over every row must leave the main window on DN 1. PagesSeen counts
// page loads, so an unchanged count proves nothing was reloaded. The 500 ms wait gives any queued
// move time to happen.
void TestFocusHighlight::toggleReleasedNeverMoves()
{
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    const int pages = fx.PagesSeen();
    for (int r : {1, 2, 0})
        selectRow(w, r);
    QTest::qWait(500);
    QCOMPARE(fx.main->vTevakaBook, 1);
    QCOMPARE(fx.main->CurrentTVC(), 1);
    QCOMPARE(fx.PagesSeen(), pages);
}

void TestFocusHighlight::pemutaPassageNeverMovesMain()
{
    // Sutta 9001 in book 6 exists only for this test, and filter index 6 lists that book alone.
    QVERIFY(AddSutta(fx.Db(), 6, 9001, QString::fromUtf8("Luật Đại Phẩm"), "Mahavagga", QVariant()));
    QVERIFY(AddPassage(fx.Db(), 20, 6, 9001, "Vinaya passage"));
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    TSqlCursor *focus = frmClientsDM->qryFocus;
    QCOMPARE(focus->RecordCount(), 4);
    w->cbSuttaType->setCurrentIndex(6);
    QCOMPARE(focus->RecordCount(), 1);
    QCOMPARE(focus->FieldValue("ID_FOC").toInt(), 20);
    // edSuttaName shows the book and the sutta name in parentheses.
    QCOMPARE(w->edSuttaName->text(), QString::fromUtf8("(Tạng Luật - Luật Đại Phẩm)"));
    const int pages = fx.PagesSeen();
    // Triggering the toggle shows the passage's sutta for other books, but here the main window
    // must stay on DN 1 with no page loaded, checked after 800 ms.
    w->bIsViewSutta->trigger();
    QTest::qWait(800);
    QCOMPARE(fx.main->vTevakaBook, 1);
    QCOMPARE(fx.main->CurrentTVC(), 1);
    QCOMPARE(fx.PagesSeen(), pages);
}

// Typing in the title enables Save. Moving to another row then saves without asking: passage 1
// disappears and the edit is stored under a new id, 4, above the others.
void TestFocusHighlight::movingSavesPendingEdits()
{
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    QCOMPARE(frmClientsDM->qryFocus->FieldValue("ID_FOC").toInt(), 1);
    w->edTitleFocus->selectAll();
    QTest::keyClicks(w->edTitleFocus, "renamed");
    QVERIFY(w->acSave->isEnabled());
    selectRow(w, 2);
    QCOMPARE(frmClientsDM->qryFocus->FieldValue("ID_FOC").toInt(), 3);
    // Saved with a new, highest id.
    QCOMPARE(PassageIds(fx.Db()), (QList<int>{2, 3, 4}));
    QCOMPARE(PassageValue(fx.Db(), 4, "NAME_FOC").toString(), QString("renamed"));
    // The list's first row shows the new title.
    QCOMPARE(w->gtvFocus->model()->index(0, TFocusListModel::colTitle).data().toString(), QString("renamed"));
}

void TestFocusHighlight::pendingEditsKeptThroughReload_data()
{
    // Six rows in total: a search key, a filter change and closing the window, each answered Yes
    // and No.
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("how");
    for (const char *how : {"search", "filter", "close"}) {
        QTest::newRow(qPrintable(QString("%1, Yes").arg(how))) << true << QString(how);
        QTest::newRow(qPrintable(QString("%1, No").arg(how))) << false << QString(how);
    }
}

void TestFocusHighlight::pendingEditsKeptThroughReload()
{
    QFETCH(bool, save);
    QFETCH(QString, how);
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    // Typing into the description puts the cursor in edit state without saving anything yet.
    QTest::keyClicks(w->mmDesc, "pending note");
    QCOMPARE(frmClientsDM->qryFocus->state(), TSqlCursor::dsEdit);
    QString question;
    // The answer is queued before the action so that the question the action raises is answered
    // and its text captured.
    AnswerNextBox(save ? QMessageBox::Yes : QMessageBox::No, &question);
    if (how == "search")
        QTest::keyClick(w->edSearch, Qt::Key_I);
    else if (how == "filter")
        w->cbSuttaType->setCurrentIndex(1);
    else
        w->close();
    QCOMPARE(question, QString::fromUtf8("Lưu những thay đổi của đoạn kinh đang chọn?"));
    QSqlQuery q(fx.Db());
    QVERIFY(q.exec("select count(*) from SUTTA_TEXT_FOCUS where DESC_FOC = 'pending note'") && q.next());
    // Yes stores the note and No drops it. Either way the table still holds three passages.
    QCOMPARE(q.value(0).toInt(), save ? 1 : 0);
    QCOMPARE(Count(fx.Db(), "SUTTA_TEXT_FOCUS"), 3);
}

// A passage captured from the main page while the organiser is open is added to its list and
// becomes the current row, with its fields shown.
void TestFocusHighlight::captureWhileOpenIsListed()
{
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    QCOMPARE(w->gtvFocus->model()->rowCount(), 3);
    auto *commands = fx.main->findChild<TMarksCommands *>("MarksCommands");
    // CaptureSelection does not return until the edit dialog closes, so OK is clicked from a timer
    // set up as the dialog opens.
    connect(commands, &TMarksCommands::focusEditOpening, this, [](QWidget *d) {
        QTimer::singleShot(200, d, [d] { static_cast<TfrmFocusEdit *>(d)->btnOK->click(); });
    });
    QVERIFY(fx.SelectParagraphs(0, 1));
    QCOMPARE(commands->CaptureSelection("<p>Một đoạn</p>"), int(QDialog::Accepted));
    QCOMPARE(w->gtvFocus->model()->rowCount(), 4);
    // The new passage's title is the text of the captured HTML, 'Một đoạn'.
    QCOMPARE(frmClientsDM->qryFocus->FieldValue("NAME_FOC").toString(), QString::fromUtf8("Một đoạn"));
    QCOMPARE(w->edTitleFocus->text(), QString::fromUtf8("Một đoạn"));
}

void TestFocusHighlight::oneWindowAndNotOpenMessage()
{
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    w->showMinimized();
    QTest::qWait(50);
    // Triggering the action again while the window is minimized must reuse and restore that
    // window, not create a second one.
    fx.main->acOrganization->trigger();
    QCOMPARE(fx.main->findChildren<TfrmFocusHighlight *>().size(), 1);
    QTRY_VERIFY(!w->isMinimized());
    w->close();
    QTest::qWait(50);
    // With the client database flagged as not open, the action shows a message in the interface
    // language (0 Vietnamese, 1 English) and opens no window.
    frmClientsDM->vIsOKClients = false;
    for (int lang : {0, 1}) {
        vInterfaceLang = lang;
        QString text;
        AnswerNextBox(QMessageBox::Ok, &text);
        fx.main->acOrganization->trigger();
        QCOMPARE(text, lang == 0 ? QString::fromUtf8("Hệ thống dữ liệu chưa sẵn sàng!") : QString("Client database is not open!"));
        QVERIFY(!fx.main->findChild<TfrmFocusHighlight *>("frmFocusHighlight"));
    }
    // The globals are restored so later tests run with the Vietnamese interface and an open
    // database.
    vInterfaceLang = 0;
    frmClientsDM->vIsOKClients = true;
}

void TestFocusHighlight::englishInterface()
{
    // Index 1 switches the interface to English, and the assertion expects vietnameseTextsIn to
    // find no Vietnamese text left in the window.
    fx.main->bcbLanguage->setCurrentIndex(1);
    TfrmFocusHighlight *w = open();
    QVERIFY(w);
    // The list's rows and the passage's own fields are the reader's data.
    const QStringList vietnamese = vietnameseTextsIn(w);
    QVERIFY2(vietnamese.isEmpty(), qPrintable(vietnamese.join('\n')));
    QCOMPARE(w->lbTitle->text(), QString("Title"));
    QCOMPARE(w->lbDesc->text(), QString("Description"));
    QVERIFY(w->edSuttaName->text().startsWith("(Digha Tevaka - "));
    // Switching back keeps English from carrying over into later tests.
    fx.main->bcbLanguage->setCurrentIndex(0);
}

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    // Qt WebEngine needs custom URL schemes registered before the application object exists, hence
    // this order.
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    TestFocusHighlight test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_FocusHighlight.moc"
