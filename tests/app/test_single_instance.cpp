/*
 * Checks that a second start of the real program on the same program folder, reached through
 * another spelling of its path or a symbolic link, exits normally with code 0. Meanwhile the first
 * instance must keep running and keep its content database open. initTestCase starts the first
 * instance once for all rows and cleanupTestCase kills it. Each row starts the binary with
 * TEVAKA_HOME set to one alternate name and the same config home.
 */
#include "app/SingleInstance.h"
#include "common/AppGlobals.h"
#include "data/Firebird.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

// Starts the real program on one program folder, then again under other
// names of the same folder.
class TestSingleInstance : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    QProcess first;
    // Cleaned, so spellings such as %1// really differ from the path the first instance got.
    QString folder; // the program folder without its trailing "/"

    QProcessEnvironment environment(const QString &appHome) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TEVAKA_HOME", appHome);
        env.insert("XDG_CONFIG_HOME", home->configDir());
        return env;
    }

private slots:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        QVERIFY(home->copySampleDatabases());
        InitAppPath();
        folder = QDir::cleanPath(home->appDir());
        first.setProcessEnvironment(environment(home->appDir()));
        QVERIFY(startProgramAndWait(first));
    }

    void cleanupTestCase()
    {
        first.kill();
        first.waitForFinished(10000);
    }

    void sameFolderUnderAnotherName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("as given") << QString("%1/");
        QTest::newRow("no trailing slash") << QString("%1");
        QTest::newRow("double trailing slash") << QString("%1//");
        QTest::newRow("through ..") << QString("%1/../app");
        // This row ignores %1; the test body builds a link beside the folder.
        QTest::newRow("symbolic link") << QString("link");
    }

    void sameFolderUnderAnotherName()
    {
        QFETCH(QString, name);
        QString appHome = name.arg(folder);
        if (name == "link") {
            appHome = QFileInfo(folder).absolutePath() + "/link-to-app";
            // Removes a link left by an earlier run so QFile::link can create it.
            QFile::remove(appHome);
            QVERIFY(QFile::link(folder, appHome));
        }
        QProcess second;
        second.setProcessEnvironment(environment(appHome));
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(QStringLiteral(TEVAKA_BIN_DIR "/tevaka"));
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        // The first instance still runs and still holds its content database.
        QCOMPARE(first.state(), QProcess::Running);
        QSqlDatabase db;
        QString error;
        QVERIFY(!Firebird::Open(db, "probe", home->appDir() + "TEVAKA.FDB", &error));
        // The handle is dropped before removeDatabase so no QSqlDatabase still refers to the probe
        // connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("probe");
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    TestSingleInstance t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_single_instance.moc"
