/*
 * Exercises the program's start against a test home. A missing or unreadable content database must
 * end the entry sequence with code 1 after a localized message, leaving the file untouched.
 * Failures of the optional user and dictionary databases must not stop start. An absent user
 * database is created with one SUTTA_LIST row per content sutta. An older one is healed by adding
 * missing rows without touching existing ones, and only the user database's own leftover
 * temporaries are removed.
 */
#include "app/Startup.h"
#include "common/AppGlobals.h"
#include "data/ClientSchema.h"
#include "data/DictionaryDM.h"
#include "data/Firebird.h"
#include "data/dmClients.h"
#include "data/dmTevaka.h"
#include "settings/SettingsRecord.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

// Answers the next message box with OK and remembers its text.
static void acceptNextMessage(QString *text)
{
    // Polls every 50 ms because the message box blocks inside RunEntrySequence.
    QTimer::singleShot(50, [text] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                *text = box->text();
                box->button(QMessageBox::Ok)->click();
                return;
            }
        acceptNextMessage(text);
    });
}

// Returns -1 when the table cannot be counted, so a missing table fails the comparison instead of
// reading as 0.
static int countRows(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    if (!q.exec("select count(*) from " + table) || !q.next())
        return -1;
    return q.value(0).toInt();
}

class TestStartup : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        InitAppPath();
    }

    void contentFailure_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::newRow("missing, Vietnamese") << 0 << QByteArray();
        QTest::newRow("missing, English") << 1 << QByteArray();
        QTest::newRow("garbage, Vietnamese") << 0 << QByteArray(20000, 'x');
        QTest::newRow("garbage, English") << 1 << QByteArray("not a database at all\n");
    }

    void contentFailure()
    {
        QFETCH(int, lang);
        QFETCH(QByteArray, file);
        // A complete group, or the reader would fall back to the defaults.
        for (auto [name, value] : std::initializer_list<std::pair<const char *, int>>{
                 {"InterfaceLang", lang}, {"OpenSutta", 1}, {"LastSutta", 1}, {"LastTevaka", 1}, {"PopupActive", 1}, {"PopupTime", 30},
                 {"BgColor", 0xFFFFFF}, {"SeachHighlightColor", 0xFFFF}, {"Dictionary", 1},
                 {"LanguageSutta", 1}, {"MarginWidth", 0}, {"ZoomPercent", 100}})
            WriteOptionInteger(name, value);
        // With the twelve integers above these make all fourteen values ReadSystemOptions reads.
        WriteOptionString("FontName", "Segoe UI");
        WriteOptionString("LastWord", "");
        // An empty row value leaves no file at all.
        if (!file.isEmpty())
            home->writeFile("TEVAKA.FDB", file);

        QString shown;
        acceptNextMessage(&shown);
        // The entry sequence ends with a failure code and never reaches the main window.
        QCOMPARE(RunEntrySequence(), 1);
        QString expected = TfrmTevakaDM::FailureText(lang);
        // The failure text's \r breaks become \n to match the box text.
        expected.replace('\r', '\n');
        QCOMPARE(shown, expected);
        QVERIFY(shown.startsWith(lang == 0 ? QString::fromUtf8("Kết nối dữ liệu không thành công!")
                                           : QString("Can not connect to database!")));
        // The unreadable file must come through byte for byte.
        if (!file.isEmpty()) {
            QFile f(vAppPath + "TEVAKA.FDB");
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), file);
        }
    }

    void optionalDatabases()
    {
        QVERIFY(home->copySampleDatabases(true, false, false));
        const QByteArray garbage(5000, 'z');
        // Unreadable user database: the content module still opens, the user module reports
        // failure with no passage query, and the dictionary reports failure.
        home->writeFile("TEVAKACLIENT.FDB", garbage);

        TfrmTevakaDM tevaka;
        QVERIFY(tevaka.DataModuleCreate());
        QVERIFY(tevaka.vIsOKTevaka);
        TfrmClientsDM clients;
        clients.DataModuleCreate(&tevaka.dbTevaka);
        QVERIFY(!clients.vIsOKClients);
        QVERIFY(clients.vDefFocusSQL.isEmpty());
        TfrmDictionaryDM dictionary;
        dictionary.DataModuleCreate();
        QVERIFY(!dictionary.vIsOKDictionary);

        // A user database that cannot be opened is never replaced.
        QFile f(vAppPath + "TEVAKACLIENT.FDB");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage);
    }

    void userDatabaseCreatedOnFirstStart()
    {
        // The new user database gets one SUTTA_LIST row per TEVAKA_CONTENT row and no passages,
        // and no TEVAKACLIENT.FDB.new-* file is left behind.
        QVERIFY(home->copySampleDatabases(true, false, true));
        TfrmTevakaDM tevaka;
        QVERIFY(tevaka.DataModuleCreate());
        TfrmClientsDM clients;
        clients.DataModuleCreate(&tevaka.dbTevaka);
        QVERIFY(clients.vIsOKClients);
        QCOMPARE(clients.vDefFocusSQL, QString::fromLatin1(TfrmClientsDM::kFocusSQL));
        const int suttas = countRows(tevaka.dbTevaka, "TEVAKA_CONTENT");
        QVERIFY(suttas > 0);
        QCOMPARE(countRows(clients.dbClientTevaka, "SUTTA_LIST"), suttas);
        QCOMPARE(countRows(clients.dbClientTevaka, "SUTTA_TEXT_FOCUS"), 0);
        TfrmDictionaryDM dictionary;
        dictionary.DataModuleCreate();
        QVERIFY(dictionary.vIsOKDictionary);
        QCOMPARE(QDir(vAppPath).entryList({"TEVAKACLIENT.FDB.new-*"}), QStringList());
    }

    void userDatabaseHealed_data()
    {
        QTest::addColumn<bool>("refused"); // the database refuses one of the rows
        QTest::newRow("missing rows added") << false;
        QTest::newRow("a refused row: nothing added") << true;
    }

    void userDatabaseHealed()
    {
        QFETCH(bool, refused);
        QVERIFY(home->copySampleDatabases(true, true, false));
        // Counted in its own scope, so that content module is gone before the user file is edited.
        int suttas = 0;
        {
            TfrmTevakaDM tevaka;
            QVERIFY(tevaka.DataModuleCreate());
            suttas = countRows(tevaka.dbTevaka, "TEVAKA_CONTENT");
        }
        {
            // An older file: rows missing, a passage of a sutta without its row.
            QSqlDatabase db;
            QVERIFY(Firebird::Open(db, "older", vAppPath + "TEVAKACLIENT.FDB"));
            QSqlQuery q(db);
            // Removes three suttas' rows, marks sutta 1 as favourite to see it survive, and adds a
            // passage whose sutta row 35 is now missing.
            QVERIFY(q.exec("DELETE FROM SUTTA_LIST WHERE TVC_SUT IN (2, 35, 604)"));
            QVERIFY(q.exec("UPDATE SUTTA_LIST SET FAVOURITE_SUT = 1 WHERE TVC_SUT = 1"));
            QVERIFY(q.exec("INSERT INTO SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TVK_SUT, TVC_SUT) VALUES (1, 'x', 2, 35)"));
            if (refused) {
                // The trigger refuses inserting 604; the expected count then shows none of the
                // three rows added.
                QVERIFY(q.exec("CREATE EXCEPTION E_REFUSED 'refused'"));
                QVERIFY(q.exec("CREATE TRIGGER T_REFUSE FOR SUTTA_LIST BEFORE INSERT AS BEGIN "
                               "IF (NEW.TVC_SUT = 604) THEN EXCEPTION E_REFUSED; END"));
            }
            db.close();
        }
        // Removed after the scope ended, so no QSqlDatabase still refers to the connection.
        QSqlDatabase::removeDatabase("older");

        TfrmTevakaDM tevaka;
        QVERIFY(tevaka.DataModuleCreate());
        TfrmClientsDM clients;
        clients.DataModuleCreate(&tevaka.dbTevaka);
        QVERIFY(clients.vIsOKClients); // a failed healing is not fatal
        // With N content suttas, healing gives N rows, while a refused row leaves N-3.
        QCOMPARE(countRows(clients.dbClientTevaka, "SUTTA_LIST"), refused ? suttas - 3 : suttas);
        QSqlQuery q(clients.dbClientTevaka);
        QVERIFY(q.exec("SELECT FAVOURITE_SUT FROM SUTTA_LIST WHERE TVC_SUT = 1") && q.next());
        QCOMPARE(q.value(0).toInt(), 1); // existing rows untouched
        // The passage now has its sutta row, so the passage list shows it.
        QVERIFY(q.exec(clients.vDefFocusSQL));
        // The passage query finds the passage only when sutta row 35 was restored.
        QCOMPARE(q.next(), !refused);
    }

    // Only names starting TEVAKACLIENT.FDB.new- count as stale, bare suffix included, so 2 go
    // while the .bak, the content database's temporary and the database itself stay.
    void staleTemporariesRemoved()
    {
        const QString client = vAppPath + "TEVAKACLIENT.FDB";
        for (const char *name : {"TEVAKACLIENT.FDB.new-1a2b3c4d", "TEVAKACLIENT.FDB.new-", "TEVAKACLIENT.FDB.bak",
                                 "TEVAKA.FDB.new-1a2b3c4d", "TEVAKACLIENT.FDB"})
            home->writeFile(name, "x");
        QCOMPARE(ClientSchema::RemoveStaleTemporaries(client), 2);
        QCOMPARE(QDir(vAppPath).entryList(QDir::Files),
                 (QStringList{"TEVAKA.FDB.new-1a2b3c4d", "TEVAKACLIENT.FDB", "TEVAKACLIENT.FDB.bak"}));
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QApplication app(argc, argv);
    TestStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_startup.moc"
