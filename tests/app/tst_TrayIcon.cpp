// The notification-area icon appears when a notification area appears after
// the program started, and the window is never hidden to an absent one.
#include "app/DataModules.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtTest>

class TestTrayIcon : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<TDataModules> modules;
    bool trayThere = false;

private slots:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        InitAppPath();
        QVERIFY(home->copySampleDatabases());
        modules = std::make_unique<TDataModules>();
        QVERIFY(modules->Create());
        TfrmMain::TrayAvailable = [this] { return trayThere; };
    }

    void cleanupTestCase() { modules.reset(); }

    void appearsWhenTheAreaAppears()
    {
        trayThere = false;
        TfrmMain w;
        w.show();
        QVERIFY(!w.tiMainTray);
        QVERIFY(w.tmrTrayWatch->isActive());
        // A click on the (absent) icon's path changes nothing; the window stays shown.
        w.tiMainTrayClick();
        QVERIFY(w.isVisible());
        // Still no area at the next look.
        QTest::qWait(TfrmMain::kTrayWatchInterval + 500);
        QVERIFY(!w.tiMainTray);
        QVERIFY(w.tmrTrayWatch->isActive());
        // The panel starts.
        trayThere = true;
        QTRY_VERIFY_WITH_TIMEOUT(w.tiMainTray != nullptr, TfrmMain::kTrayWatchInterval + 2000);
        QVERIFY(!w.tmrTrayWatch->isActive());
        QCOMPARE(w.tiMainTray->toolTip(), QStringLiteral("Tevaka Study"));
        QVERIFY(w.tiMainTray->contextMenu() == w.ppMainTray);
        QVERIFY(!w.tiMainTray->icon().isNull());
        QVERIFY(w.isVisible());
    }

    void presentAtStart()
    {
        trayThere = true;
        TfrmMain w;
        QVERIFY(w.tiMainTray);
        QVERIFY(!w.tmrTrayWatch->isActive());
    }
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestTrayIcon t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_TrayIcon.moc"
