/*
 * Tests capturing the selected paragraphs of the main view as a stored passage. Table-driven slots
 * check FocusCapture's chain, in which CaptureText feeds FileBytes and the bytes feed FileText and
 * DefaultTitle. The other slots select text in a fresh MainFixture on TVC 1 and trigger
 * acFocusHighlight. capture() then drives the modal TfrmFocusEdit dialog. Results are read from
 * SUTTA_TEXT_FOCUS, from the capture file tmpfocus.html under vAppPath and from the state of
 * qryFocus. Message boxes are answered by AnswerNextBox, which is armed before the code that shows
 * them.
 */
#include "MarksFixture.h"
#include "tests/support/TestSupport.h"
#include "app/DataModules.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "data/SqlCursor.h"
#include "data/dmClients.h"
#include "marks/FocusCapture.h"
#include "marks/FocusEdit.h"
#include "marks/MarksCommands.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>
#include <functional>

using namespace MarksFixture;

// Passage capture: the capture file, the default title, and the dialog's
// ways out (OK, Cancel, the close box, a refused save, an unwritable file).
class TestFocusCapture : public QObject
{
    Q_OBJECT
private slots:
    void captureFileBytes_data();
    void captureFileBytes();
    void defaultTitle_data();
    void defaultTitle();

    void init();
    void cleanup();
    void commandEnabled();
    void okAddsOneRow();
    void cancelStoresNothing();
    void closeBoxAsksWhenTyped();
    void failedSaveKeepsDialog();
    void unwritableCaptureFile();
    void englishInterface();

private:
    // Captures the selection of paragraphs 0..1; act runs once the dialog shows.
    int capture(const std::function<void(TfrmFocusEdit *)> &act);
    TMarksCommands *commands() { return fx.main->findChild<TMarksCommands *>("MarksCommands"); }

    MainFixture fx;
};

// Each row gives a selection and the bytes expected between the fixed header and footer. LF, CR LF
// and a lone CR all become CR LF, the last line also gets CR LF, and an empty line is kept.
void TestFocusCapture::captureFileBytes_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QByteArray>("middle");
    QTest::newRow("one line") << "<p>Evaṃ me sutaṃ</p>" << QByteArray("<p>Evaṃ me sutaṃ</p>\r\n");
    QTest::newRow("LF") << "<p>a</p>\n<p>b</p>" << QByteArray("<p>a</p>\r\n<p>b</p>\r\n");
    QTest::newRow("CR LF") << "<p>a</p>\r\n<p>b</p>" << QByteArray("<p>a</p>\r\n<p>b</p>\r\n");
    QTest::newRow("CR") << "<p>a</p>\r<p>b</p>" << QByteArray("<p>a</p>\r\n<p>b</p>\r\n");
    QTest::newRow("empty line kept") << "a\n\nb" << QByteArray("a\r\n\r\nb\r\n");
}

void TestFocusCapture::captureFileBytes()
{
    QFETCH(QString, selection);
    QFETCH(QByteArray, middle);
    // The expected file is the three leading bytes, then the header up to the opening font tag,
    // then the middle, then the closing tags. Every line ends in CR LF.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF<HTML>\r\n<head>\r\n"
                                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
                                           "<body>\r\n<blockquote>\r\n<font face = \"Segoe UI\">")
                                + middle + "</font>\r\n</blockquote>\r\n</body>\r\n</head>\r\n</HTML>\r\n";
    const QByteArray bytes = FocusCapture::FileBytes(FocusCapture::CaptureText(selection));
    QCOMPARE(bytes, expected);
    // FileText decodes the bytes without their first three, so re-encoding it gives
    // expected.mid(3).
    QCOMPARE(FocusCapture::FileText(bytes).toUtf8(), expected.mid(3));
}

void TestFocusCapture::defaultTitle_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("title");
    // Title rules: tags are stripped, entities are decoded and lines are joined with nothing
    // between them. Up to 63 characters are kept, so the 100-character row keeps its first 63.
    const QString forty = QString::fromUtf8("Như vầy tôi nghe. Một thời Thế Tôn trú ."); // 40 characters
    QTest::newRow("40 characters") << "<p>" + forty + "</p>" << forty;
    const QString hundred = QString::fromUtf8("Ānanda ") + QString(93, QChar(u'ư'));
    QTest::newRow("100 characters cut to 63") << "<p><b>" + hundred + "</b></p>" << hundred.left(63);
    QTest::newRow("entities decoded") << "<p>A &amp; B &lt;C&gt;</p>" << "A & B <C>";
    QTest::newRow("lines joined") << "<p>one</p>\n<p>two</p>" << "onetwo";
}

void TestFocusCapture::defaultTitle()
{
    QFETCH(QString, selection);
    QFETCH(QString, title);
    // Checks the table itself, since no expected title may exceed 63 characters.
    QCOMPARE(title.size() <= 63, true);
    QCOMPARE(FocusCapture::DefaultTitle(FocusCapture::FileBytes(FocusCapture::CaptureText(selection))), title);
}

void TestFocusCapture::init()
{
    QVERIFY(fx.Start());
    // The data checks in okAddsOneRow expect TVK 1 and TVC 1 from this starting page.
    QCOMPARE(fx.main->CurrentTVC(), 1);
}

void TestFocusCapture::cleanup()
{
    fx.Stop();
}

// Returns -2 if the paragraphs could not be selected, -3 if the command stays disabled, and
// otherwise the number of dialog openings seen (0 if none came within 10 s).
int TestFocusCapture::capture(const std::function<void(TfrmFocusEdit *)> &act)
{
    if (!fx.SelectParagraphs(0, 2))
        return -2;
    commands()->acFocusHighlightUpdate();
    if (!fx.main->acFocusHighlight->isEnabled())
        return -3;
    // trigger() blocks while the modal dialog runs. The handler therefore defers act with a zero
    // timer, so it runs inside the dialog's own event loop once the dialog is visible.
    auto conn = connect(commands(), &TMarksCommands::focusEditOpening, this, [act](QWidget *w) {
        auto *dialog = static_cast<TfrmFocusEdit *>(w);
        QTimer::singleShot(0, dialog, [dialog, act] {
            QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
            act(dialog);
        });
    });
    QSignalSpy done(commands(), &TMarksCommands::focusEditOpening);
    int result = -1;
    // The command reads the selection asynchronously; the dialog runs inside.
    fx.main->acFocusHighlight->trigger();
    QElapsedTimer t;
    t.start();
    // First waits up to 10 s for the dialog to open. Then it waits until no modal widget is left,
    // up to 30 s in all. The last 50 ms lets queued work finish before the handler is
    // disconnected.
    while (done.count() == 0 && t.elapsed() < 10000)
        QTest::qWait(10);
    while (QApplication::activeModalWidget() && t.elapsed() < 30000)
        QTest::qWait(10);
    QTest::qWait(50);
    disconnect(conn);
    result = done.count();
    return result;
}

void TestFocusCapture::commandEnabled()
{
    TMarksCommands *c = commands();
    c->acFocusHighlightUpdate();
    // The action is disabled with no selection and enabled with one paragraph selected. It is
    // disabled again when the client module is not OK.
    QVERIFY(!fx.main->acFocusHighlight->isEnabled()); // nothing selected
    QVERIFY(fx.SelectParagraphs(0, 1));
    c->acFocusHighlightUpdate();
    QVERIFY(fx.main->acFocusHighlight->isEnabled());
    frmClientsDM->vIsOKClients = false;
    c->acFocusHighlightUpdate();
    QVERIFY(!fx.main->acFocusHighlight->isEnabled());
    frmClientsDM->vIsOKClients = true;
}

void TestFocusCapture::okAddsOneRow()
{
    const int before = Count(fx.Db(), "SUTTA_TEXT_FOCUS");
    QString shownTitle, shownText;
    int shownPriority = 0;
    // Polls the dialog's view for up to 10 s until body text appears. It then records the default
    // title and priority, types keywords and presses OK.
    capture([&](TfrmFocusEdit *d) {
        QElapsedTimer t;
        t.start();
        while (shownText.isEmpty() && t.elapsed() < 10000) // the passage shows in the dialog's view
            shownText = MainFixture::Js(d->ebContentFocus, "document.body ? document.body.innerText : ''").toString();
        shownTitle = d->edNameFocus->text();
        shownPriority = d->edPriority->currentData().toInt();
        QTest::keyClicks(d->edKeyWord, QString("sila, samadhi"));
        d->btnOK->click();
    });
    // The row is written after the dialog closes, so the count is polled for up to 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(Count(fx.Db(), "SUTTA_TEXT_FOCUS"), before + 1, 10000);
    QCOMPARE(shownPriority, 2);
    // The view shows the passage the title was taken from (the title runs its lines together).
    static const QRegularExpression blanks("\\s+");
    // The title runs lines together, so whitespace is removed on both sides. Only the first 20
    // title characters are matched against the start of the shown text.
    QVERIFY2(QString(shownText).remove(blanks).startsWith(QString(shownTitle).remove(blanks).left(20)),
             qPrintable(shownText.left(100)));
    const QList<int> ids = PassageIds(fx.Db());
    // New ids are one above the highest stored id, so the new passage is the last in PassageIds.
    const int id = ids.last();
    QCOMPARE(PassageValue(fx.Db(), id, "TVK_SUT").toInt(), 1);
    QCOMPARE(PassageValue(fx.Db(), id, "TVC_SUT").toInt(), 1);
    QCOMPARE(PassageValue(fx.Db(), id, "PRIORITY_FOC").toInt(), 2);
    QCOMPARE(PassageValue(fx.Db(), id, "KEYWORD_FOC").toString(), QString("sila, samadhi"));
    const QByteArray text = PassageValue(fx.Db(), id, "TEXT_FOC").toByteArray();
    QVERIFY(text.startsWith("\xEF\xBB\xBF<HTML>\r\n"));
    QFile file(vAppPath + "tmpfocus.html");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // TEXT_FOC must equal the capture file byte for byte, and NAME_FOC must be the default title
    // of those bytes.
    QCOMPARE(text, file.readAll());
    QCOMPARE(PassageValue(fx.Db(), id, "NAME_FOC").toString(), FocusCapture::DefaultTitle(text));
    QCOMPARE(shownTitle, FocusCapture::DefaultTitle(text));
    QVERIFY(!shownTitle.isEmpty());
    QCOMPARE(frmClientsDM->qryFocus->state(), TSqlCursor::dsBrowse);
}

void TestFocusCapture::cancelStoresNothing()
{
    const int before = Count(fx.Db(), "SUTTA_TEXT_FOCUS");
    capture([](TfrmFocusEdit *d) {
        QTest::keyClicks(d->edNameFocus, "typed");
        // Even with a typed title, Cancel closes at once and stores nothing.
        d->btnCancel->click(); // Cancel asks nothing
    });
    QCOMPARE(Count(fx.Db(), "SUTTA_TEXT_FOCUS"), before);
    QCOMPARE(frmClientsDM->qryFocus->state(), TSqlCursor::dsBrowse);
}

void TestFocusCapture::closeBoxAsksWhenTyped()
{
    const int before = Count(fx.Db(), "SUTTA_TEXT_FOCUS");
    QString question;
    bool stayedOpen = false;
    capture([&](TfrmFocusEdit *d) {
        QTest::keyClicks(d->mmDesc, "a note");
        // Typing a note makes the close box ask first. Answering No must keep the dialog open with
        // the note, and Yes then closes it without saving.
        AnswerNextBox(QMessageBox::No, &question);
        d->close();
        QTest::qWait(100);
        stayedOpen = d->isVisible() && d->mmDesc->toPlainText() == "a note";
        AnswerNextBox(QMessageBox::Yes);
        d->close();
    });
    QCOMPARE(question, QString::fromUtf8("Bỏ đoạn kinh vừa đánh dấu?"));
    QVERIFY(stayedOpen);
    QCOMPARE(Count(fx.Db(), "SUTTA_TEXT_FOCUS"), before);
    // Nothing typed: the close box closes without a question.
    bool asked = true;
    capture([&](TfrmFocusEdit *d) {
        QString text;
        // A 300 ms answer window followed by a 400 ms wait leaves the text empty when no box
        // appeared. An empty text means the dialog closed without asking.
        AnswerNextBox(QMessageBox::No, &text, 300);
        d->close();
        QTest::qWait(400);
        asked = !text.isEmpty();
    });
    QVERIFY(!asked);
    QCOMPARE(Count(fx.Db(), "SUTTA_TEXT_FOCUS"), before);
}

void TestFocusCapture::failedSaveKeepsDialog()
{
    QSqlQuery q(fx.Db());
    // The exception and the before-insert trigger make every insert fail. After OK the error is
    // shown, the dialog stays open with the notes and qryFocus stays in insert state. Cancel then
    // leaves the table empty.
    QVERIFY(q.exec("create exception E_REFUSED 'refused by the test'"));
    QVERIFY(q.exec("create trigger T_REFUSE for SUTTA_TEXT_FOCUS before insert as begin exception E_REFUSED; end"));
    QString error;
    bool keptOpen = false;
    capture([&](TfrmFocusEdit *d) {
        QTest::keyClicks(d->mmDesc, "my notes");
        AnswerNextBox(QMessageBox::Ok, &error);
        d->btnOK->click();
        QTest::qWait(100);
        keptOpen = d->isVisible() && d->mmDesc->toPlainText() == "my notes"
                   && frmClientsDM->qryFocus->state() == TSqlCursor::dsInsert;
        d->btnCancel->click();
    });
    QVERIFY2(error.contains("refused"), qPrintable(error));
    QVERIFY(keptOpen);
    QCOMPARE(Count(fx.Db(), "SUTTA_TEXT_FOCUS"), 0);
}

void TestFocusCapture::unwritableCaptureFile()
{
    QFile::remove(vAppPath + "tmpfocus.html");
    // A folder now sits where the file goes, so writing it fails. The box is armed first because
    // it appears while CaptureSelection runs. The call must return -1, name the file, never open
    // the dialog and leave qryFocus out of insert state.
    QVERIFY(QDir().mkpath(vAppPath + "tmpfocus.html")); // a folder where the file should go
    QString error;
    AnswerNextBox(QMessageBox::Ok, &error);
    QVERIFY(fx.SelectParagraphs(0, 1));
    QSignalSpy opened(commands(), &TMarksCommands::focusEditOpening);
    QCOMPARE(commands()->CaptureSelection("<p>x</p>"), -1);
    QVERIFY2(error.contains("tmpfocus.html"), qPrintable(error));
    QCOMPARE(opened.count(), 0);
    QVERIFY(frmClientsDM->qryFocus->state() != TSqlCursor::dsInsert);
}

void TestFocusCapture::englishInterface()
{
    // Index 1 sets the English interface. The dialog must then hold no Vietnamese text, and its OK
    // button reads "&OK". The language is reset afterwards.
    fx.main->bcbLanguage->setCurrentIndex(1);
    QCOMPARE(vInterfaceLang, 1);
    QStringList vietnamese;
    QString title, ok;
    capture([&](TfrmFocusEdit *d) {
        vietnamese = vietnameseTextsIn(d);
        title = d->windowTitle();
        ok = d->btnOK->text();
        d->btnCancel->click();
    });
    QVERIFY2(vietnamese.isEmpty(), qPrintable(vietnamese.join('\n')));
    QVERIFY(!title.isEmpty());
    QCOMPARE(ok, QString("&OK"));
    fx.main->bcbLanguage->setCurrentIndex(0);
}

// Same start-up order as the other test programs, with the scheme registered before the
// QApplication exists.
int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    TestFocusCapture test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_FocusCapture.moc"
