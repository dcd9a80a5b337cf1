/*
 * Tests the settings layer that the Registry namespace stores as files: KeyPath maps a root and
 * key to a path, and the options group is a JSON file whose entries are objects with "type" and
 * "data". init gives each test a fresh TestHome, so no options file exists until a test writes
 * one, and it also clears the failing-write list and vMultiDictionary. The static helpers write
 * and read that file directly. Tests can therefore plant damaged, mistyped or other-case entries,
 * then check the values read back, the Options.json.damaged-* copies and that no temporaries are
 * left. FileSizeLimit and the unreadable-file hook force every write, copy or read to fail, so a
 * test can check that the file stays byte for byte as it was.
 */
#include "settings/Registry.h"
#include "settings/SettingsRecord.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace Registry;

// Writes the options file by hand, the way an earlier run (or damage) left it.
static QString optionsFile() { return KeyPath(RootKey::CurrentUser, kOptionsKey); }

// Builds one entry in the file's format: a type tag beside the data, as the reader expects it.
static QJsonObject integer(qint64 n) { return QJsonObject{{"type", "integer"}, {"data", n}}; }
static QJsonObject string(const QString &s) { return QJsonObject{{"type", "string"}, {"data", s}}; }

// Every value here differs from its default in defaultGroup, so a read that silently fell back to
// defaults cannot pass as a full read.
static QJsonObject fullOptions()
{
    return QJsonObject{
        {"OpenSutta", integer(2)},      {"LastSutta", integer(40)},         {"LastTevaka", integer(2)},
        {"PopupActive", integer(0)},    {"PopupTime", integer(15)},         {"InterfaceLang", integer(1)},
        {"FontName", string("Noto Serif")}, {"BgColor", integer(0x00F0FFFF)}, {"SeachHighlightColor", integer(0x0000FF00)},
        {"LastWord", string("dhamma")}, {"Dictionary", integer(5)},         {"LanguageSutta", integer(0)},
        {"MarginWidth", integer(2)},    {"ZoomPercent", integer(130)}};
}

// The parent folder is created first because TestHome starts empty. Truncate makes the new bytes
// replace any earlier content completely.
static void writeOptions(const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(optionsFile()).absolutePath());
    QFile f(optionsFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An absent or unopenable file reads as an empty array, which compares equal to a file that was
// never written.
static QByteArray optionsBytes()
{
    QFile f(optionsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Unparsable or non-object content gives an empty object here, not an error.
static QJsonObject optionsObject() { return QJsonDocument::fromJson(optionsBytes()).object(); }

// Every file in the settings folder other than the options file itself.
static QStringList otherFiles()
{
    // QDir::Hidden is included so that temporaries whose names start with a dot are counted too.
    QStringList names = QFileInfo(optionsFile()).dir().entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QFileInfo(optionsFile()).fileName());
    return names;
}

// Matches only the copies of a damaged file that the writers keep aside.
static QStringList damagedCopies() { return QFileInfo(optionsFile()).dir().entryList({"Options.json.damaged-*"}); }

// Files larger than `bytes` cannot be written while it lives: the kernel
// refuses the write as on a full disk (EFBIG), for root as for anyone.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored before the limit is lowered; otherwise a write past RLIMIT_FSIZE would
    // kill the test process instead of failing with EFBIG. Only the soft limit changes, so the
    // destructor can raise it back to the saved value.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The old limit and signal handler are restored when the object goes out of scope, so later
    // tests write normally.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The full limit pair is saved so that the hard limit is restored along with the soft one.
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

// The options group as ReadSystemOptions reads it, with its defaults as stored.
static QJsonObject defaultGroup()
{
    // BgColor is stored as signed: qint32(0xFF000005) is -16777211, which is what the writer puts
    // in the file.
    return QJsonObject{
        {"OpenSutta", integer(1)},      {"LastSutta", integer(1)},          {"LastTevaka", integer(1)},
        {"PopupActive", integer(1)},    {"PopupTime", integer(30)},         {"InterfaceLang", integer(0)},
        {"FontName", string("Segoe UI")}, {"BgColor", integer(qint32(0xFF000005))}, {"SeachHighlightColor", integer(0x0000FFFF)},
        {"LastWord", string("")},       {"Dictionary", integer(1)},         {"LanguageSutta", integer(1)},
        {"MarginWidth", integer(0)},    {"ZoomPercent", integer(100)}};
}

// Each slot works on the settings files under the fresh home that init creates.
class TestSettings : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;

private slots:
    // vMultiDictionary is reset to false so that the tests can see ReadSystemOptions set it to
    // true when it falls back to defaults.
    void init()
    {
        home = std::make_unique<TestHome>();
        SetFailingWritesForTest({});
        vMultiDictionary = false;
    }

    // A single missing or mistyped entry (ZoomPercent absent, BgColor as a string, FontName as an
    // integer, PopupTime as 1.5) makes the whole group read as defaults. Only an absent FontName
    // is tolerated: it reads as empty while the other values are kept.
    void readSystemOptions_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no settings key at all
        QTest::addColumn<bool>("defaults");
        QTest::addColumn<QString>("fontName");

        QJsonObject o = fullOptions();
        QTest::newRow("no key") << QByteArray() << true << "Segoe UI";
        QTest::newRow("all present") << QJsonDocument(o).toJson() << false << "Noto Serif";
        o = fullOptions();
        o.remove("ZoomPercent");
        QTest::newRow("ZoomPercent absent: all defaults") << QJsonDocument(o).toJson() << true << "Segoe UI";
        o = fullOptions();
        o.remove("FontName");
        QTest::newRow("FontName absent reads empty") << QJsonDocument(o).toJson() << false << "";
        o = fullOptions();
        o["BgColor"] = string("16777215");
        QTest::newRow("BgColor as string: all defaults") << QJsonDocument(o).toJson() << true << "Segoe UI";
        o = fullOptions();
        o["FontName"] = integer(3);
        QTest::newRow("FontName as integer: all defaults") << QJsonDocument(o).toJson() << true << "Segoe UI";
        o = fullOptions();
        o["PopupTime"] = QJsonObject{{"type", "integer"}, {"data", 1.5}};
        QTest::newRow("integer that is no 32-bit number") << QJsonDocument(o).toJson() << true << "Segoe UI";
        QTest::newRow("damaged file") << QByteArray("{\"OpenSutta\": {\"type\": \"integ") << true << "Segoe UI";
        QTest::newRow("not an object") << QByteArray("[1,2,3]") << true << "Segoe UI";
    }

    void readSystemOptions()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, defaults);
        QFETCH(QString, fontName);
        if (!file.isEmpty())
            writeOptions(file);

        TSettingsRecord r;
        r.vOpenSutta = -7; // proves the reader sets every field
        r.ReadSystemOptions();
        // vFontName, vInterfaceLang, vLastWord, vDictionary and vMultiDictionary are globals, not
        // fields of the record, so they are checked directly.
        QCOMPARE(vFontName, fontName);
        if (defaults) {
            QCOMPARE(r.vOpenSutta, 1);
            QCOMPARE(r.vLastSutta, 1);
            QCOMPARE(r.vLastTevaka, 1);
            QCOMPARE(r.vPopupActive, true);
            QCOMPARE(r.vPopupTime, 30);
            QCOMPARE(vInterfaceLang, 0);
            QCOMPARE(r.vBgColor, quint32(0xFF000005));
            QCOMPARE(r.vHighlightColor, quint32(0x0000FFFF));
            QCOMPARE(vLastWord, QString());
            QCOMPARE(vDictionary, 1);
            // Falling back to defaults sets vMultiDictionary to true; a full read with Dictionary
            // 5 leaves it at the false that init set.
            QCOMPARE(vMultiDictionary, true);
            QCOMPARE(r.vLanguageSutta, 1);
            QCOMPARE(r.vMarginWidth, 0);
            QCOMPARE(r.vZoomPercent, 100);
        } else {
            QCOMPARE(r.vOpenSutta, 2);
            QCOMPARE(r.vLastSutta, 40);
            QCOMPARE(r.vLastTevaka, 2);
            QCOMPARE(r.vPopupActive, false);
            QCOMPARE(r.vPopupTime, 15);
            QCOMPARE(vInterfaceLang, 1);
            QCOMPARE(r.vBgColor, quint32(0x00F0FFFF));
            QCOMPARE(r.vHighlightColor, quint32(0x0000FF00));
            QCOMPARE(vLastWord, QString("dhamma"));
            QCOMPARE(vDictionary, 5);
            QCOMPARE(vMultiDictionary, false);
            QCOMPARE(r.vLanguageSutta, 0);
            QCOMPARE(r.vMarginWidth, 2);
            QCOMPARE(r.vZoomPercent, 130);
        }
    }

    void systemColourSurvivesRoundTrip()
    {
        // 0xFF000005 does not fit a signed 32-bit integer as a number; its bits must survive.
        WriteOptionInteger("BgColor", qint32(0xFF000005));
        // The value comes back as the signed -16777211; casting to quint32 restores the bit
        // pattern 0xFF000005.
        Key k;
        QVERIFY(k.open(RootKey::CurrentUser, kOptionsKey, false));
        qint32 n = 0;
        QVERIFY(k.readInteger("BgColor", n));
        QCOMPARE(quint32(n), quint32(0xFF000005));
    }

    void damagedFileIsKeptAsideOnWrite()
    {
        // The unparsable file is copied byte for byte under a damaged-* name before the write
        // replaces it with a valid group.
        writeOptions("garbage{");
        WriteOptionInteger("MarginWidth", 3);
        const QStringList aside = QFileInfo(optionsFile()).dir().entryList({"Options.json.damaged-*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(QFileInfo(optionsFile()).dir().filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("garbage{"));
        Key k;
        qint32 n = 0;
        QVERIFY(k.open(RootKey::CurrentUser, kOptionsKey, false));
        QVERIFY(k.readInteger("MarginWidth", n));
        QCOMPARE(n, 3);
    }

    void storeMissingDefaults_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no settings file
        QTest::addColumn<QJsonObject>("expected");  // the entries afterwards
        QTest::addColumn<bool>("keptAside");

        // With no file at all, the full default group is written and nothing is kept aside.
        QTest::newRow("first start") << QByteArray() << defaultGroup() << false;

        QJsonObject partial{{"InterfaceLang", integer(1)}, {"ZoomPercent", integer(130)}, {"FontName", string("Noto Serif")}};
        QJsonObject expected = defaultGroup();
        for (auto it = partial.begin(); it != partial.end(); ++it)
            expected[it.key()] = it.value();
        // Entries that are present keep their values, and only the missing names are filled with
        // their defaults.
        QTest::newRow("present values are kept") << QJsonDocument(partial).toJson() << expected << false;

        QJsonObject full = fullOptions();
        full["GlobalActiveStyle"] = integer(7);
        full["Unknown"] = QJsonObject{{"type", "binary"}, {"data", "AAEC"}};
        // Entries that this program does not own, including one of type "binary", pass through
        // unchanged.
        QTest::newRow("complete group and foreign entries untouched") << QJsonDocument(full).toJson() << full << false;

        QJsonObject wrong = fullOptions();
        wrong["BgColor"] = string("16777215");
        wrong["PopupTime"] = QJsonObject{{"type", "integer"}, {"data", 1.5}};
        expected = fullOptions();
        expected["BgColor"] = integer(qint32(0xFF000005));
        expected["PopupTime"] = integer(30);
        // Entries of the wrong type are reset to their defaults, but only after the file has been
        // copied aside.
        QTest::newRow("wrong types replaced after a copy") << QJsonDocument(wrong).toJson() << expected << true;

        QJsonObject variant = fullOptions();
        variant.remove("ZoomPercent");
        variant["zoompercent"] = integer(130);
        // "zoompercent" counts as ZoomPercent, so nothing is added and the file object is
        // unchanged.
        QTest::newRow("name in another case counts") << QJsonDocument(variant).toJson() << variant << false;

        QTest::newRow("damaged file") << QByteArray("{\"OpenSutta\": {\"type\": \"integ") << defaultGroup() << true;
    }

    void storeMissingDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(QJsonObject, expected);
        QFETCH(bool, keptAside);
        if (!file.isEmpty())
            writeOptions(file);
        // The defaults are stored before the checks: the file contents, the kept copy and the
        // absence of leftovers.
        TSettingsRecord::StoreMissingDefaults();
        QCOMPARE(optionsObject(), expected);
        QCOMPARE(damagedCopies().size(), keptAside ? 1 : 0);
        if (keptAside) {
            QFile kept(QFileInfo(optionsFile()).dir().filePath(damagedCopies().first()));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), file);
        }
        // The only other files allowed in the folder are the damaged copies.
        QCOMPARE(otherFiles().size(), damagedCopies().size()); // no temporaries left

        // The group now reads whole: the all-defaults fallback does not run.
        TSettingsRecord r;
        r.ReadSystemOptions();
        QCOMPARE(vMultiDictionary, false);
        // In the other-case row the expected object has no ZoomPercent key, so the planted 130 is
        // given directly.
        QCOMPARE(r.vZoomPercent, expected.contains("zoompercent") ? 130 : int(expected["ZoomPercent"].toObject()["data"].toInteger()));
        QCOMPARE(vFontName, expected["FontName"].toObject()["data"].toString());

        // A second start changes nothing.
        const QByteArray before = optionsBytes();
        // Running the defaults step on a complete group must leave the file byte for byte as it
        // was.
        TSettingsRecord::StoreMissingDefaults();
        QCOMPARE(optionsBytes(), before);
    }

    // Names are matched in any case when read. Writing replaces the other-case entry with the
    // spelling the writer uses and keeps entries it does not read.
    void namesReadInAnyCaseWrittenAsSpelled()
    {
        QJsonObject o = fullOptions();
        o.remove("MarginWidth");
        o["marginwidth"] = integer(3);
        o["Unknown"] = QJsonObject{{"type", "binary"}, {"data", "AAEC"}};
        writeOptions(QJsonDocument(o).toJson());
        TSettingsRecord r;
        r.ReadSystemOptions();
        QCOMPARE(r.vMarginWidth, 3);
        QCOMPARE(r.vZoomPercent, 130); // read whole, not the defaults

        WriteOptionInteger("MarginWidth", 1);
        const QJsonObject after = optionsObject();
        QVERIFY(!after.contains("marginwidth"));
        QCOMPARE(after["MarginWidth"].toObject(), integer(1));
        QCOMPARE(after["Unknown"], o["Unknown"]); // a value this program does not read survives writes
        QCOMPARE(damagedCopies().size(), 0);

        // Writing over a value of another type keeps the file aside first.
        WriteOptionInteger("Unknown", 5);
        QCOMPARE(damagedCopies().size(), 1);
    }

    // operation selects the writer under test: "write" for Key::writeString and
    // WriteOptionInteger, "defaults" for StoreMissingDefaults, "skin" for WirteActiveStyle, and
    // "unreadable" for a read failure with no size limit.
    void failuresLeaveTheFileIntact_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("file");
        const QByteArray full = QJsonDocument(fullOptions()).toJson();
        QJsonObject partial = fullOptions();
        partial.remove("LastWord");
        partial.remove("Dictionary");
        QJsonObject wrong = fullOptions();
        wrong["BgColor"] = string("16777215");
        QTest::newRow("writer, disk full") << "write" << full;
        QTest::newRow("defaults, disk full") << "defaults" << QJsonDocument(partial).toJson();
        QTest::newRow("wrong type, copy cannot be made") << "defaults" << QJsonDocument(wrong).toJson();
        QTest::newRow("damaged file, copy cannot be made") << "write" << QByteArray(400, '{');
        QTest::newRow("skin, disk full") << "skin" << full;
        QTest::newRow("unreadable file") << "unreadable" << full;
    }

    void failuresLeaveTheFileIntact()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, file);
        writeOptions(file);
        {
            // Nothing larger than the file fits, nor another file of its size:
            // every rewrite and every copy fails as on a full disk.
            FileSizeLimit limit(operation == "unreadable" ? RLIM_INFINITY : rlim_t(file.size() - 1));
            SetUnreadableFilesForTest(operation == "unreadable");
            if (operation == "defaults") {
                TSettingsRecord::StoreMissingDefaults();
            } else if (operation == "skin") {
                vGlobalActiveStyle = 3;
                vGlobalActiveName = "Night";
                TSettingsRecord().WirteActiveStyle();
            } else {
                Key k;
                const bool opened = k.open(RootKey::CurrentUser, kOptionsKey, true);
                // Either the key cannot be opened for writing, or the 500-character string cannot
                // be written.
                QVERIFY(!opened || !k.writeString("LastWord", QString(500, 'x')));
                WriteOptionInteger("MarginWidth", 1, 2);
            }
            // The unreadable-file hook is cleared inside the scope, before the size limit is
            // lifted, so the checks below read the real file.
            SetUnreadableFilesForTest(false);
        }
        // Whatever failed, the file must hold exactly the bytes written at the start.
        QCOMPARE(optionsBytes(), file);
        QCOMPARE(otherFiles(), QStringList()); // no temporary, no partial copy
    }

    // The third argument of WriteOptionInteger is the value stored when writing the second one is
    // refused.
    void writersWithFallback_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::addColumn<int>("expected");
        QTest::newRow("write succeeds") << false << 2;
        // With LanguageSutta refused, the stored value is the fallback 1, not the requested 2.
        QTest::newRow("write refused: fallback stored") << true << 1;
    }

    void writersWithFallback()
    {
        QFETCH(bool, failing);
        QFETCH(int, expected);
        if (failing)
            SetFailingWritesForTest({"LanguageSutta"});
        WriteOptionInteger("LanguageSutta", 2, 1);
        QCOMPARE(GetRegistryData(RootKey::CurrentUser, kOptionsKey, "LanguageSutta"), QVariant(expected));
    }

    // With no file, ReadActiveStyle gives style 25 and "Office2010Blue"; it then reads back
    // whatever WirteActiveStyle stored.
    void activeStyle()
    {
        TSettingsRecord r;
        vGlobalActiveStyle = 3;
        vGlobalActiveName = "x";
        r.ReadActiveStyle();
        QCOMPARE(vGlobalActiveStyle, 25);
        QCOMPARE(vGlobalActiveName, QString("Office2010Blue"));

        vGlobalActiveStyle = 7;
        vGlobalActiveName = "Sepia";
        r.WirteActiveStyle();
        vGlobalActiveStyle = 0;
        r.ReadActiveStyle();
        QCOMPARE(vGlobalActiveStyle, 7);
        QCOMPARE(vGlobalActiveName, QString("Sepia"));

        // A refused write stores the write fallback, not the read default.
        SetFailingWritesForTest({"GlobalActiveName"});
        vGlobalActiveStyle = 9;
        vGlobalActiveName = "Night";
        r.WirteActiveStyle();
        r.ReadActiveStyle();
        // Only the name's write is refused, yet both the style and the name read back as the write
        // fallback of 16 and "Office2007Blue".
        QCOMPARE(vGlobalActiveStyle, 16);
        QCOMPARE(vGlobalActiveName, QString("Office2007Blue"));
    }

    void unwritableKeyWritesNothing()
    {
        // A file where the key's folder should be: the key cannot be created.
        const QString folder = QFileInfo(optionsFile()).absolutePath();
        // Only the grandparent folder is created; an empty file then takes the place of the key's
        // own folder.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        vGlobalActiveStyle = 4;
        TSettingsRecord r;
        r.WirteActiveStyle();
        WriteOptionInteger("ZoomPercent", 120, 100);
        // The path is still a plain file, so neither writer replaced it with a folder.
        QVERIFY(QFileInfo(folder).isFile());
        r.ReadActiveStyle();
        // Nothing was stored, so the read falls back to the default style 25.
        QCOMPARE(vGlobalActiveStyle, 25);
    }

    // The entry counts only when Exec is the application path in double quotes with the same
    // letter case; an unquoted path, an upper-case path, an empty value or no entry all read as
    // not registered.
    void autostart_data()
    {
        QTest::addColumn<QString>("exec"); // "<none>": no entry
        QTest::addColumn<bool>("registered");
        const QString path = QCoreApplication::applicationFilePath();
        QTest::newRow("quoted path") << '"' + path + '"' << true;
        QTest::newRow("no quotes") << path << false;
        QTest::newRow("other case") << '"' + path.toUpper() + '"' << false;
        QTest::newRow("empty") << QString("") << false;
        QTest::newRow("no entry") << QString("<none>") << false;
    }

    void autostart()
    {
        QFETCH(QString, exec);
        QFETCH(bool, registered);
        // The LocalMachine Run key is a folder that holds a tevaka.desktop entry.
        const QString folder = KeyPath(RootKey::LocalMachine, kRunKey);
        if (exec != "<none>") {
            QDir().mkpath(folder);
            QFile f(folder + "/tevaka.desktop");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(("[Desktop Entry]\nType=Application\nName=Tevaka\nExec=" + exec + "\n").toUtf8());
        }
        TSettingsRecord r;
        // vStartWin starts as the opposite of the expected value, to prove that ReadSystemOptions
        // sets it.
        r.vStartWin = !registered;
        r.ReadSystemOptions();
        QCOMPARE(r.vStartWin, registered);
    }

    void autostartWrittenAndCleared()
    {
        const QString entry = KeyPath(RootKey::LocalMachine, kRunKey) + "/tevaka.desktop";
        // WriteStartWin(true) creates the desktop entry, and the "Tevaka" value read through the
        // Registry interface equals AutostartCommand.
        WriteStartWin(true);
        QVERIFY(QFile::exists(entry));
        TSettingsRecord r;
        r.ReadSystemOptions();
        QVERIFY(r.vStartWin);
        QCOMPARE(GetRegistryData(RootKey::LocalMachine, kRunKey, "Tevaka").toString(), AutostartCommand());
        // WriteStartWin(false) removes the entry file instead of emptying it.
        WriteStartWin(false);
        r.ReadSystemOptions();
        QVERIFY(!r.vStartWin);
        QVERIFY(!QFile::exists(entry));
    }

    void registryData()
    {
        // In a fresh home the value is absent, and an invalid QVariant is returned.
        QVERIFY(!GetRegistryData(RootKey::CurrentUser, kOptionsKey, "OpenSutta").isValid());
        QVERIFY(SetRegistryData(RootKey::CurrentUser, kOptionsKey, "OpenSutta", rdInteger, 3));
        QCOMPARE(GetRegistryData(RootKey::CurrentUser, kOptionsKey, "OpenSutta"), QVariant(3));
        // Unspecified type keeps the type the value has.
        QVERIFY(SetRegistryData(RootKey::CurrentUser, kOptionsKey, "OpenSutta", rdUnknown, "2"));
        QCOMPARE(GetRegistryData(RootKey::CurrentUser, kOptionsKey, "OpenSutta"), QVariant(2));
        // The rdExpandString value is returned as written, with "$HOME" left unexpanded.
        QVERIFY(SetRegistryData(RootKey::CurrentUser, kOptionsKey, "Path", rdExpandString, "$HOME/x"));
        QCOMPARE(GetRegistryData(RootKey::CurrentUser, kOptionsKey, "Path").toString(), QString("$HOME/x"));
        QString error;
        // rdUnknown on a name that does not exist yet has no type to keep, so the write fails and
        // fills in error.
        QVERIFY(!SetRegistryData(RootKey::CurrentUser, kOptionsKey, "New", rdUnknown, 1, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!GetRegistryData(RootKey::CurrentUser, kOptionsKey, "Missing", &error).isValid());
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    // This test uses QCoreApplication, created after prepareTestEnvironment.
    QCoreApplication app(argc, argv);
    TestSettings t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_settings.moc"
