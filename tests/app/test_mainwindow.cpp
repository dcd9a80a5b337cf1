/*
 * Drives the main window and options dialog against a fresh test home holding the sample
 * databases. It checks which collection and sutta the window starts on, what each way of closing
 * stores as LastTevaka and LastSutta, and that reading and option choices survive a restart of the
 * data modules. Every test gets a new TestHome and newly created modules through init. Tests set
 * record fields on the tevaka module before constructing TfrmMain so the window reads them. Modal
 * question boxes block inside close and exit, so timer callbacks that poll the top-level widgets
 * answer them, and stored values are checked directly in the options key.
 */
#include "app/DataModules.h"
#include "app/Main.h"
#include "app/Options.h"
#include "app/TerminationSignals.h"
#include "common/HtmlView.h"
#include "look/ColorComboBox.h"
#include "reading/ReaderCommands.h"
#include "reading/SuttaTree.h"
#include "reading/SuttaTreeModel.h"
#include "common/AppGlobals.h"
#include "data/DictionaryDM.h"
#include "data/dmClients.h"
#include "data/dmTevaka.h"
#include "settings/Registry.h"
#include "settings/SettingsRecord.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QSpinBox>
#include <csignal>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace Registry;

// Answers the next question box and remembers its caption and text.
static void answerNextQuestion(QMessageBox::StandardButton answer, QStringList *seen)
{
    // Polls every 30 ms until a visible message box appears, because the box runs modally inside
    // the call under test and only a timer can act meanwhile; each found box must be a parentless
    // question.
    QTimer::singleShot(30, [answer, seen] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                *seen << box->windowTitle() << box->text();
                QCOMPARE(box->icon(), QMessageBox::Question);
                QVERIFY(box->parentWidget() == nullptr);
                box->button(answer)->click();
                return;
            }
        // No box yet: schedule another poll, which continues until one shows.
        answerNextQuestion(answer, seen);
    });
}

// Reads one value of the per-user options key as the program stored it.
static QVariant stored(const char *name) { return GetRegistryData(RootKey::CurrentUser, kOptionsKey, name); }

// Shows the window and waits for its first page.
static void showAndWait(TfrmMain &w)
{
    // The spy exists before show, so a page finished during show is counted; the wait of up to 20
    // s runs only when none came yet.
    QSignalSpy page(w.Reader, &TReaderCommands::pageComplete);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(page.count() > 0 || page.wait(20000));
}

// Values the options dialog's OK writes; compared before and after an unchanged OK.
static const char *const kOptionNames[] = {"OpenSutta", "PopupActive", "PopupTime", "FontName", "BgColor",
                                           "SeachHighlightColor"};

class TestMainWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Reset in cleanup, before the next init replaces the home.
    std::unique_ptr<TDataModules> modules;
    // Borrowed from modules and re-fetched by startModules, since each creation gives a new
    // module.
    TfrmTevakaDM *tevaka = nullptr;

    void startModules()
    {
        modules = std::make_unique<TDataModules>();
        QVERIFY(modules->Create());
        tevaka = modules->tevaka.get();
    }

private slots:
    void init()
    {
        // A new home each test, so stored settings and databases from the previous test are gone
        // before InitAppPath and the modules run.
        home = std::make_unique<TestHome>();
        InitAppPath();
        QVERIFY(home->copySampleDatabases());
        startModules();
    }

    void cleanup()
    {
        modules.reset();
    }

    // OpenSutta 1 opens the last collection when it is 1..5, while 9 and 0 fall back to 1. A value
    // of 3 opens the first collection. A code such as 7 or 0 leaves vTevakaBook at 0 with no
    // button checked.
    void startCollection_data()
    {
        QTest::addColumn<int>("openSutta");
        QTest::addColumn<int>("lastTevaka");
        QTest::addColumn<int>("expected");
        QTest::newRow("last sutta") << 1 << 4 << 4;
        QTest::newRow("last sutta, collection 9 starts on 1") << 1 << 9 << 1;
        QTest::newRow("last sutta, collection 0 starts on 1") << 1 << 0 << 1;
        QTest::newRow("no preference") << 3 << 4 << 1;
        QTest::newRow("out of range") << 7 << 4 << 0;
        QTest::newRow("zero") << 0 << 2 << 0;
    }

    void startCollection()
    {
        QFETCH(int, openSutta);
        QFETCH(int, lastTevaka);
        QFETCH(int, expected);
        tevaka->vOpenSutta = openSutta;
        tevaka->vLastTevaka = lastTevaka;
        TfrmMain w;
        QCOMPARE(w.vTevakaBook, expected);
        QToolButton *buttons[] = {w.btnDN, w.btnMN, w.btnAN, w.btnSN, w.btnKN};
        // Button i+1 is checked exactly when it is the expected collection, so expected 0 checks
        // none.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(buttons[i]->isChecked(), i + 1 == expected);
        QVERIFY(w.vIsInit); // until the first show
    }

    // LastTevaka 2 with LastSutta 1, a DN sutta: the collection is kept but the tree starts on its
    // first row.
    void lastSuttaNotHeldStartsOnFirstRow()
    {
        tevaka->vOpenSutta = 1;
        tevaka->vLastTevaka = 2;
        tevaka->vLastSutta = 1; // a DN sutta
        TfrmMain w;
        QCOMPARE(w.vTevakaBook, 2);
        QCOMPARE(w.SuttaTree->CurrentRow(), 0);
    }

    void closeStoresLastShownSutta_data()
    {
        // The start: OpenSutta and LastSutta (in DN; 3101 is the id of a group
        // row). Then steps: -n runs collection n's command, n locates the row of id n.
        QTest::addColumn<int>("openSutta");
        QTest::addColumn<int>("lastSutta");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("tvk");
        QTest::addColumn<int>("tvc");
        // OpenSutta 7 selects no row, and a group row as the only row shown stores nothing; both
        // keep the pre-stored 3 and 187.
        QTest::newRow("no row: values stay") << 7 << 1 << QList<int>{} << 3 << 187;
        QTest::newRow("group row at start: values stay") << 1 << 3101 << QList<int>{} << 3 << 187;
        // Once sutta 2 was shown, moving onto group row 3101 keeps 1 and 2 stored.
        QTest::newRow("group row after a sutta") << 1 << 3101 << QList<int>{2, 3101} << 1 << 2;
        // After switching to MN and locating group row 3101, the stored pair is MN's shown sutta
        // 35.
        QTest::newRow("group row of another collection") << 1 << 3101 << QList<int>{2, -2, 3101} << 2 << 35;
        QTest::newRow("sutta current") << 1 << 2 << QList<int>{-4, -2, 35} << 2 << 35;
    }

    void closeStoresLastShownSutta()
    {
        QFETCH(int, openSutta);
        QFETCH(int, lastSutta);
        QFETCH(QList<int>, steps);
        QFETCH(int, tvk);
        QFETCH(int, tvc);
        // Pre-stored values that must survive when close has nothing to store.
        WriteOptionInteger("LastTevaka", 3);
        WriteOptionInteger("LastSutta", 187);
        tevaka->vOpenSutta = openSutta;
        // LastTevaka 1 is DN, so lastSutta is looked up in DN.
        tevaka->vLastTevaka = 1;
        tevaka->vLastSutta = lastSutta;
        TfrmMain w;
        showAndWait(w);
        QAction *books[] = {w.acDN, w.acMN, w.acAN, w.acSN, w.acKN};
        for (const int step : steps) {
            if (step < 0)
                books[-step - 1]->trigger();
            else
                QVERIFY(w.SuttaTree->Locate(step));
        }
        QStringList seen;
        // Armed before close, because close blocks in the question box.
        answerNextQuestion(QMessageBox::Yes, &seen);
        QVERIFY(w.close());
        QCOMPARE(stored("LastTevaka"), QVariant(tvk));
        QCOMPARE(stored("LastSutta"), QVariant(tvc));
    }

    // A SIGTERM while the exit question is open: the question counts as No, the loop ends with 0,
    // and the stored pair becomes the shown sutta 2, 35 in place of the pre-stored 5, 604.
    void signalWithExitQuestionOpen()
    {
        tevaka->vOpenSutta = 1;
        tevaka->vLastTevaka = 2;
        tevaka->vLastSutta = 35;
        WriteOptionInteger("LastTevaka", 5);
        WriteOptionInteger("LastSutta", 604);
        TfrmMain w;
        showAndWait(w);
        TTerminationSignals terminations;
        connect(&terminations, &TTerminationSignals::received, &w, &TfrmMain::EndBySignal);

        bool closed = true;
        QMessageBox *question = nullptr;
        // Close runs inside exec so the poller can find its modal box.
        QTimer::singleShot(0, &w, [&] { closed = w.close(); });
        std::function<void()> whenAsked = [&] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(t); box && box->isVisible()) {
                    question = box;
                    ::raise(SIGTERM); // as `kill` would
                    return;
                }
            // Re-polls every 20 ms until the question shows.
            QTimer::singleShot(20, whenAsked);
        };
        QTimer::singleShot(20, whenAsked);
        QTimer::singleShot(30000, [] { QCoreApplication::exit(3); }); // never reached when it works
        // Exit code 3 would mean the 30 s guard ended the loop; 0 means the signal path did.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(question);
        QVERIFY(!closed);      // the question counted as No; no other question came
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(stored("LastTevaka"), QVariant(2));
        QCOMPARE(stored("LastSutta"), QVariant(35));
    }

    void optionsOnFirstStart()
    {
        // init() started the modules with no settings at all.
        TfrmOptions d;
        QCOMPARE(d.cbFontName->currentText(), QString("Segoe UI"));
        QVERIFY(d.ccbBgColor->list()->currentIndex() >= 0);
        QCOMPARE(d.ccbBgColor->colorValue(), quint32(0xFF000005));
        QCOMPARE(d.ccbSeachHighlightColor->colorValue(), quint32(0x0000FFFF));
        QCOMPARE(d.cbOpenSutta->currentText(), QString::fromUtf8("Bài kinh sau cùng"));
        QVERIFY(d.cbPopupActive->isChecked());
        QCOMPARE(d.sePopupTime->value(), 30);
        // OK with nothing changed must leave each stored value as it was.
        QVariantList before;
        for (const char *name : kOptionNames)
            before << stored(name);
        d.acOKExecute();
        for (int i = 0; i < int(std::size(kOptionNames)); ++i)
            QCOMPARE(stored(kOptionNames[i]), before[i]);
        QCOMPARE(vFontName, QString("Segoe UI"));
        QCOMPARE(tevaka->vBgColor, quint32(0xFF000005));
    }

    // Fields left unchosen (an unknown font, no colour, no OpenSutta item) keep both stored and
    // in-memory values, while the chosen popup time 45 is stored.
    void optionsOkKeepsWhatWasNotChosen()
    {
        TfrmOptions d;
        d.cbFontName->setEditText("No Such Font");
        d.ccbBgColor->list()->setCurrentIndex(-1);
        d.cbOpenSutta->setCurrentIndex(-1);
        d.sePopupTime->setValue(45);
        d.acOKExecute();
        QCOMPARE(stored("FontName"), QVariant("Segoe UI"));
        QCOMPARE(stored("BgColor").toUInt(), 0xFF000005u);
        QCOMPARE(stored("OpenSutta"), QVariant(1));
        QCOMPARE(stored("PopupTime"), QVariant(45));
        QCOMPARE(vFontName, QString("Segoe UI"));
        QCOMPARE(tevaka->vBgColor, quint32(0xFF000005));
        QCOMPARE(tevaka->vOpenSutta, 1);
    }

    void sessionSurvivesRestart()
    {
        // init() started with no settings: this is a first start.
        QVERIFY(QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/English.lng"), vAppPath + "English.lng"));
        modules.reset();
        QVERIFY(QFile::remove(KeyPath(RootKey::CurrentUser, kOptionsKey))); // no store at all
        // Set false so its value after the restart can be checked; SetDefaultOptions, the only
        // shown code that sets it true, is not reached when the group reads whole.
        vMultiDictionary = false;
        startModules();
        QCOMPARE(vMultiDictionary, false);
        QString font;
        {
            TfrmMain w;
            showAndWait(w);
            // English interface and sutta text, one zoom step and margin 2; after restart these
            // read back as LanguageSutta 2, 110 percent and margin 2.
            w.bcbLanguage->setCurrentIndex(1);
            w.btnEng->click();
            w.acZoomIn->trigger();
            w.acMarginWidth2->trigger();
            {
                TfrmOptions d(&w);
                // Picks whichever of the first two fonts is not Segoe UI, so the stored font
                // differs from the default.
                d.cbFontName->setCurrentIndex(d.cbFontName->findText("Segoe UI") == 0 ? 1 : 0);
                font = d.cbFontName->currentText();
                d.ccbBgColor->setColorValue(0x00E0F0FF);
                d.ccbSeachHighlightColor->setColorValue(0x0000FF00);
                d.cbPopupActive->setChecked(false);
                d.sePopupTime->setValue(45);
                d.acOKExecute();
            }
            // MN with sutta 35 shown; Yes on close stores 2 and 35.
            w.acMN->trigger();
            QVERIFY(w.SuttaTree->Locate(35));
            QStringList seen;
            answerNextQuestion(QMessageBox::Yes, &seen);
            QVERIFY(w.close());
        }
        // Restart with the globals blanked, so the checked values must come from the store.
        modules.reset();
        vInterfaceLang = 0;
        vFontName.clear();
        startModules();
        TfrmMain w;
        showAndWait(w);
        QCOMPARE(vInterfaceLang, 1);
        QCOMPARE(w.bcbLanguage->currentIndex(), 1);
        QCOMPARE(tevaka->vLanguageSutta, 2);
        QVERIFY(w.btnEng->isChecked());
        QCOMPARE(w.vCurrentLangSutta, 2);
        QCOMPARE(w.ebContent->zoomPercent(), 110);
        QCOMPARE(tevaka->vMarginWidth, 2);
        QCOMPARE(w.btnMarginWidth->text(), QString("2"));
        QCOMPARE(vFontName, font);
        QCOMPARE(tevaka->vBgColor, quint32(0x00E0F0FF));
        QCOMPARE(tevaka->vHighlightColor, quint32(0x0000FF00));
        QCOMPARE(tevaka->vPopupActive, false);
        QCOMPARE(tevaka->vPopupTime, 45);
        QCOMPARE(w.vTevakaBook, 2);
        QCOMPARE(w.CurrentTVC(), 35);
    }

    // OpenSutta 2 picks a collection on each InitMainForm; up to 500 rounds, stopping once all
    // five have appeared.
    void randomStartReachesEveryCollection()
    {
        tevaka->vOpenSutta = 2;
        TfrmMain w;
        QSet<int> seen;
        for (int i = 0; i < 500 && seen.size() < 5; ++i) {
            w.InitMainForm();
            QVERIFY(w.vTevakaBook >= 1 && w.vTevakaBook <= 5);
            seen << w.vTevakaBook;
        }
        QCOMPARE(seen, (QSet<int>{1, 2, 3, 4, 5}));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("question");
        QTest::newRow("Vietnamese") << 0 << QString::fromUtf8("Thông báo") << QString::fromUtf8("Đồng ý thoát khỏi Tevaka?");
        QTest::newRow("English") << 1 << "Information" << "Are you sure you wish to quit Tevaka?";
    }

    void closeQuestion()
    {
        QFETCH(int, lang);
        QFETCH(QString, caption);
        QFETCH(QString, question);
        WriteOptionInteger("LastTevaka", 3);
        WriteOptionInteger("LastSutta", 200);
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        vInterfaceLang = lang; // the first show applied the language list's choice

        // No keeps the window open and stores nothing, so LastTevaka stays 3.
        QStringList seen;
        answerNextQuestion(QMessageBox::No, &seen);
        QVERIFY(!w.close());
        QCOMPARE(seen, (QStringList{caption, question}));
        QVERIFY(w.isVisible());
        QCOMPARE(stored("LastTevaka"), QVariant(3));

        // A later close asks again; Yes stores the sutta now shown.
        seen.clear();
        answerNextQuestion(QMessageBox::Yes, &seen);
        QVERIFY(w.close());
        QCOMPARE(seen.size(), 2);
        QCOMPARE(stored("LastTevaka"), QVariant(w.CurrentTVK()));
        QCOMPARE(stored("LastSutta"), QVariant(w.CurrentTVC()));
    }

    // With the LastSutta write made to fail, close still succeeds and both stored values read 1
    // afterwards.
    void closeWithRefusedWriteStoresOnes()
    {
        WriteOptionInteger("LastTevaka", 3);
        TfrmMain w;
        w.show();
        SetFailingWritesForTest({"LastSutta"});
        QStringList seen;
        answerNextQuestion(QMessageBox::Yes, &seen);
        QVERIFY(w.close());
        QCOMPARE(stored("LastTevaka"), QVariant(1));
        QCOMPARE(stored("LastSutta"), QVariant(1));
    }

    // The tray exit asks the same question, two entries per box and four in all, but stores
    // nothing even after Yes.
    void trayExitStoresNothing()
    {
        WriteOptionInteger("LastTevaka", 3);
        WriteOptionInteger("LastSutta", 200);
        TfrmMain w;
        w.show();
        QStringList seen;
        answerNextQuestion(QMessageBox::No, &seen);
        w.acExit->trigger();
        QVERIFY(w.isVisible());
        answerNextQuestion(QMessageBox::Yes, &seen);
        w.acExit->trigger();
        QCOMPARE(seen.size(), 4);
        QCOMPARE(stored("LastTevaka"), QVariant(3));
        QCOMPARE(stored("LastSutta"), QVariant(200));
    }

    // A tray click leaves a visible window's state alone and shows a hidden one.
    void trayClickOnVisibleWindowChangesNothing()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const Qt::WindowStates before = w.windowState();
        w.tiMainTrayClick();
        QCOMPARE(w.windowState(), before);
        QVERIFY(w.isVisible());
        w.hide();
        w.tiMainTrayClick();
        QVERIFY(w.isVisible());
    }

    void shortcutsReachTheirCommands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("find") << "acFindDialog" << QKeySequence("Ctrl+F");
        QTest::newRow("select all") << "acSelectAll" << QKeySequence("Ctrl+A");
    }

    void shortcutsReachTheirCommands()
    {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // Focus on a child widget, so the shortcut must reach the action from there, firing it
        // exactly once.
        w.dbtSutas->setFocus();
        auto *a = w.findChild<QAction *>(action);
        QVERIFY(a);
        QSignalSpy spy(a, &QAction::triggered);
        QTest::keySequence(&w, keys);
        QCOMPARE(spy.count(), 1);
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QApplication app(argc, argv);
    TestMainWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_mainwindow.moc"
