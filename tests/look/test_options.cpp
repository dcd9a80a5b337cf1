/*
 * Tests the options dialog TfrmOptions against the current-user options key. Each test seeds the
 * key through store, builds a dialog, drives it, then checks both the stored values and the
 * running record. The checks made right after construction show that the dialog has loaded by the
 * time its constructor returns. The running record is reached through frmTevakaDM and the global
 * vFontName. init gives every test a fresh TestHome, an empty failing-writes list and a new data
 * module published as frmTevakaDM; cleanup clears that pointer before the module dies.
 */
#include "app/Options.h"
#include "common/AppGlobals.h"
#include "data/dmTevaka.h"
#include "look/ColorComboBox.h"
#include "settings/Registry.h"
#include "settings/SettingsRecord.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using namespace Registry;

// Reads one named value of the options key back, so a test can compare what the dialog wrote with
// what it shows.
static QVariant stored(const char *name) { return GetRegistryData(RootKey::CurrentUser, kOptionsKey, name); }

static void store(const QList<QPair<QString, QVariant>> &values)
{
    // QVERIFY inside this void helper only leaves the helper on failure; the calling test goes on
    // and fails at a later comparison.
    Key key;
    QVERIFY(key.open(RootKey::CurrentUser, kOptionsKey, true));
    for (const auto &v : values) {
        // Strings go through writeString and everything else through writeInteger via toInt, so
        // colours such as 0x00E6F0FA are stored as integers.
        if (v.second.typeId() == QMetaType::QString)
            QVERIFY(key.writeString(v.first, v.second.toString()));
        else
            QVERIFY(key.writeInteger(v.first, v.second.toInt()));
    }
}

// A stored set of options that differs from the defaults in every value.
static void storeNonDefaults()
{
    // Worked mapping checked by loadsFromTheSettingsKey: OpenSutta 2 shows as combo index 1,
    // PopupActive 0 leaves the box unchecked, PopupTime 45 fills the spin box.
    store({{"OpenSutta", 2}, {"PopupActive", 0}, {"PopupTime", 45}, {"FontName", QString("DejaVu Sans")},
           {"BgColor", 0x00E6F0FA}, {"SeachHighlightColor", 0x0000FF00}});
}

class TestOptions : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Owned here but published through the global frmTevakaDM, which the dialog uses as the
    // running record.
    std::unique_ptr<TfrmTevakaDM> dm;

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        InitAppPath();
        // Clears any failing write that okWithFailingWrite left behind, so later tests write
        // normally.
        SetFailingWritesForTest({});
        dm = std::make_unique<TfrmTevakaDM>();
        frmTevakaDM = dm.get();
        // Resets the globals that the caption and font tests change, so every test starts from
        // Vietnamese captions and the same font.
        vInterfaceLang = 0;
        vFontName = "Segoe UI";
    }
    void cleanup()
    {
        // Cleared before the reset so the global never points at a destroyed module.
        frmTevakaDM = nullptr;
        dm.reset();
    }

    void loadsFromTheSettingsKey()
    {
        storeNonDefaults();
        TfrmOptions dlg;
        QCOMPARE(dlg.pcOptions->currentIndex(), 0);
        QCOMPARE(dlg.cbOpenSutta->currentIndex(), 1);
        QVERIFY(!dlg.cbPopupActive->isChecked());
        QCOMPARE(dlg.sePopupTime->value(), 45);
        QCOMPARE(dlg.cbFontName->currentText(), QString("DejaVu Sans"));
        // colorValue is unsigned, hence the u suffix on the expected colours.
        QCOMPARE(dlg.ccbBgColor->colorValue(), 0x00E6F0FAu);
        QCOMPARE(dlg.ccbSeachHighlightColor->colorValue(), 0x0000FF00u);
    }

    // No key: the controls keep their built values; a value that cannot be
    // read stops loading there.
    void missingValues_data()
    {
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<int>("openSutta");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<int>("interval");
        // With no key, -1 means no sutta choice is selected, the box stays unchecked and 1 is the
        // spin box minimum (see interval).
        QTest::newRow("no key") << false << -1 << false << 1;
        // OpenSutta 3 gives index 2 and PopupActive 1 checks the box; PopupTime is absent, so the
        // interval keeps 1 and FontName is never reached.
        QTest::newRow("PopupTime missing") << true << 2 << true << 1;
    }
    void missingValues()
    {
        QFETCH(bool, withKey);
        QFETCH(int, openSutta);
        QFETCH(bool, popup);
        QFETCH(int, interval);
        if (withKey)
            store({{"OpenSutta", 3}, {"PopupActive", 1}, {"FontName", QString("DejaVu Sans")}});
        // The start box is checked in both rows, while the key never holds such a value, so it
        // comes from the record.
        dm->vStartWin = true;
        TfrmOptions dlg;
        QCOMPARE(dlg.cbOpenSutta->currentIndex(), openSutta);
        QCOMPARE(dlg.cbPopupActive->isChecked(), popup);
        QCOMPARE(dlg.sePopupTime->value(), interval);
        QVERIFY(dlg.cbFontName->currentText() != "DejaVu Sans"); // read after the missing value
        QVERIFY(dlg.cbStartWin->isChecked());
    }

    void defaultsThenCancel()
    {
        storeNonDefaults();
        dm->vPopupTime = 45;
        dm->vOpenSutta = 2;
        vFontName = "DejaVu Sans";
        TfrmOptions dlg;
        // Called directly rather than through a button, so the defaults are written before any OK
        // or Cancel.
        dlg.acDefaultExecute();
        // The defaults are stored at once and shown ...
        QCOMPARE(stored("OpenSutta").toInt(), 1);
        QCOMPARE(stored("PopupActive").toInt(), 1);
        QCOMPARE(stored("PopupTime").toInt(), 30);
        QCOMPARE(stored("FontName").toString(), QString("Segoe UI"));
        // The stored integers are cast to quint32 to match the unsigned colour constants.
        QCOMPARE(quint32(stored("BgColor").toInt()), kWindowColor);
        QCOMPARE(quint32(stored("SeachHighlightColor").toInt()), kYellow);
        QCOMPARE(dlg.sePopupTime->value(), 30);
        QCOMPARE(dlg.cbFontName->currentText(), QString("Segoe UI"));
        QCOMPARE(dlg.ccbBgColor->colorValue(), kWindowColor);
        // ... cancel keeps them stored but leaves the running program's record alone.
        dlg.btnCancel->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(stored("PopupTime").toInt(), 30);
        // The key now holds 30 and 1, but the record keeps 45 and 2 because Cancel copies nothing
        // into it.
        QCOMPARE(dm->vPopupTime, 45);
        QCOMPARE(dm->vOpenSutta, 2);
        QCOMPARE(vFontName, QString("DejaVu Sans"));
    }

    void okWithoutChanges()
    {
        storeNonDefaults();
        TfrmOptions dlg;
        // Remove the values: OK must write back what it loaded.
        QVERIFY(QFile::remove(KeyPath(RootKey::CurrentUser, kOptionsKey)));
        dlg.btnOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(stored("OpenSutta").toInt(), 2);
        QCOMPARE(stored("PopupActive").toInt(), 0);
        QCOMPARE(stored("PopupTime").toInt(), 45);
        QCOMPARE(stored("FontName").toString(), QString("DejaVu Sans"));
        QCOMPARE(stored("BgColor").toInt(), 0x00E6F0FA);
        QCOMPARE(stored("SeachHighlightColor").toInt(), 0x0000FF00);
        // OK also copies every value into the record; stored PopupActive 0 becomes vPopupActive
        // false.
        QCOMPARE(dm->vOpenSutta, 2);
        QCOMPARE(dm->vPopupTime, 45);
        QCOMPARE(dm->vPopupActive, false);
        QCOMPARE(dm->vBgColor, 0x00E6F0FAu);
        QCOMPARE(vFontName, QString("DejaVu Sans"));
    }

    // A failing write stops the remaining writes; OK still closes with OK.
    void okWithFailingWrite()
    {
        storeNonDefaults();
        TfrmOptions dlg;
        dlg.sePopupTime->setValue(99);
        dlg.ccbBgColor->setColorValue(0x000000FF);
        // Armed after the dialog is built, so only the writes made by OK fail.
        SetFailingWritesForTest({"PopupTime"});
        dlg.acOKExecute();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // PopupTime fails and BgColor, written after it, keeps its old value too; the record still
        // gets 99 and 0x000000FF.
        QCOMPARE(stored("PopupTime").toInt(), 45);
        QCOMPARE(stored("BgColor").toInt(), 0x00E6F0FA);
        QCOMPARE(dm->vPopupTime, 99);
        QCOMPARE(dm->vBgColor, 0x000000FFu);
    }

    // A font name matching no list entry is no choice: the font in force stays,
    // stored and in the record; what else was chosen is stored.
    void okWithUnknownFont()
    {
        storeNonDefaults();
        vFontName = "DejaVu Sans";
        TfrmOptions dlg;
        // An edit text that names no entry of the font list.
        dlg.cbFontName->setEditText("No Such Family 123");
        dlg.ccbSeachHighlightColor->setColorValue(0x00FF0000);
        dlg.acOKExecute();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(stored("FontName").toString(), QString("DejaVu Sans"));
        QCOMPARE(stored("SeachHighlightColor").toInt(), 0x00FF0000);
        QCOMPARE(vFontName, QString("DejaVu Sans"));
    }

    void interval_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        // A keystroke that would leave the range is refused; 0 alone is never accepted.
        QTest::newRow("0 refused") << "0" << 30;
        // 2 and 4 are taken, but 241 would pass 240, so the last 1 is dropped and 24 remains.
        QTest::newRow("241: last digit refused") << "241" << 24;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("240") << "240" << 240;
        // The point is refused and the digits join, so 2.5 ends as 25.
        QTest::newRow("fraction: point refused") << "2.5" << 25;
    }
    void interval()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        TfrmOptions dlg;
        dlg.sePopupTime->setValue(30);
        QLineEdit *edit = dlg.sePopupTime->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // Commits the typed text to the value before it is read.
        dlg.sePopupTime->interpretText();
        QCOMPARE(dlg.sePopupTime->value(), value);
        QCOMPARE(dlg.sePopupTime->text(), QString::number(value));
        // setValue clamps into 1..240: 0 becomes 1 and 241 becomes 240.
        dlg.sePopupTime->setValue(0);
        QCOMPARE(dlg.sePopupTime->value(), 1);
        dlg.sePopupTime->setValue(241);
        QCOMPARE(dlg.sePopupTime->value(), 240);
    }

    // Each focus change of the box writes the autostart entry from its state.
    void startWithSession()
    {
        TfrmOptions dlg;
        dlg.show();
        // The entry is written on focus changes, which need a shown, active window.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.pcOptions->setCurrentWidget(dlg.tsSystem);
        const QVariant before = GetRegistryData(RootKey::LocalMachine, kRunKey, "Tevaka");
        // The machine-wide run entry must be absent or empty before the box is touched.
        QVERIFY(!before.isValid() || before.toString().isEmpty());

        dlg.cbStartWin->setChecked(true);
        dlg.cbStartWin->setFocus();
        // QTRY_COMPARE polls, since the focus change reaches the box through the event loop.
        QTRY_COMPARE(GetRegistryData(RootKey::LocalMachine, kRunKey, "Tevaka").toString(), AutostartCommand());

        dlg.cbStartWin->setChecked(false);
        dlg.btnOK->setFocus(); // leaving the box
        // Leaving an unchecked box writes an empty command.
        QTRY_COMPARE(GetRegistryData(RootKey::LocalMachine, kRunKey, "Tevaka").toString(), QString());

        dlg.cbStartWin->setChecked(true);
        dlg.cbStartWin->setFocus();
        QTRY_COMPARE(GetRegistryData(RootKey::LocalMachine, kRunKey, "Tevaka").toString(), AutostartCommand());
        dlg.btnCancel->click(); // the entry stays as written
        QCOMPARE(GetRegistryData(RootKey::LocalMachine, kRunKey, "Tevaka").toString(), AutostartCommand());
        // Cancel leaves vStartWin false in the record even though the entry was written.
        QVERIFY(!dm->vStartWin);
    }

    void captionsByInterfaceLanguage_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("fontCaption");
        QTest::addColumn<QString>("intervalCaption");
        QTest::addColumn<QString>("startCaption");
        QTest::newRow("Vietnamese") << 0 << QString::fromUtf8("Phông chữ") << QString::fromUtf8("phút/1 lần")
                                    << QString::fromUtf8("Khởi động cùng hệ thống");
        QTest::newRow("English") << 1 << "Font name" << "minutes" << "Start with the system";
        // Any other language number leaves the three captions empty, and the title stays
        // Vietnamese in every row.
        QTest::newRow("other") << 2 << QString() << QString() << QString();
    }
    void captionsByInterfaceLanguage()
    {
        QFETCH(int, lang);
        QFETCH(QString, fontCaption);
        QFETCH(QString, intervalCaption);
        QFETCH(QString, startCaption);
        vInterfaceLang = lang;
        TfrmOptions dlg;
        dlg.show();
        QCOMPARE(dlg.lcFormatItemFontName->text(), fontCaption);
        QCOMPARE(dlg.lcSystemItemSecondPerNo->text(), intervalCaption);
        QCOMPARE(dlg.lcSystemItemStartWithWindows->text(), startCaption);
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Tùy chọn"));
    }
};

int main(int argc, char *argv[])
{
    // Runs before the QApplication exists.
    prepareTestEnvironment();
    QApplication app(argc, argv);
    TestOptions t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_options.moc"
