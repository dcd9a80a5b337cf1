#include "common/AppGlobals.h"
#include "data/Firebird.h"
#include "settings/Registry.h"
#include "settings/SettingsRecord.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>
#include <csignal>

using namespace Registry;

// The real program ended by a signal, as by a logout or `kill`.
class TestTermination : public QObject
{
    Q_OBJECT

private slots:
    void endsInOrder_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void endsInOrder()
    {
        QFETCH(int, signalNumber);
        TestHome home;
        QVERIFY(home.copySampleDatabases());
        InitAppPath();
        // Collection 0 starts on DN, where the last sutta lies.
        WriteOptionInteger("LastTevaka", 0);
        WriteOptionInteger("LastSutta", 2);

        // Listening means the handlers are in place; the signal is taken up
        // by the event loop whenever it runs.
        QProcess program;
        QVERIFY(startProgramAndWait(program));
        ::kill(program.processId(), signalNumber);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(GetRegistryData(RootKey::CurrentUser, kOptionsKey, "LastTevaka"), QVariant(1));
        QCOMPARE(GetRegistryData(RootKey::CurrentUser, kOptionsKey, "LastSutta"), QVariant(2));

        // Both written databases open and answer at once.
        for (const char *file : {"TEVAKA.FDB", "TEVAKACLIENT.FDB"}) {
            {
                QSqlDatabase db;
                QString error;
                QVERIFY2(Firebird::Open(db, "probe", vAppPath + file, &error), qPrintable(error));
                QSqlQuery q(db);
                QVERIFY(q.exec("select count(*) from rdb$relations") && q.next());
                db.close();
            }
            QSqlDatabase::removeDatabase("probe");
        }
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    TestTermination t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_termination.moc"
