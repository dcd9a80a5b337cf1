/*
 * Keeps the program's settings in memory and moves them between the per-user options key and the
 * machine-wide autostart entry. At start, StoreMissingDefaults fills gaps in the stored options
 * group from kOptionGroup. This lets ReadSystemOptions, which reads the same names in a fixed
 * order, find every value. Any read failure there resets the whole group through
 * SetDefaultOptions. The active skin is read and written as a separate pair, and each free writer
 * opens the key for one update, falling back to given values when a write fails.
 */
#include "settings/SettingsRecord.h"
#include "settings/Registry.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>

using namespace Registry;

int vInterfaceLang = 0;
QString vFontName = QStringLiteral("Segoe UI");
QString vLastWord;
int vDictionary = 1;
// Starts false and is never read from the store; SetDefaultOptions is the only shown code that
// sets it true, so it turns true only when the options group fails to read.
bool vMultiDictionary = false;
// 25 with the name below is the same pair ReadActiveStyle falls back to when either stored value
// is unreadable.
int vGlobalActiveStyle = 25;
QString vGlobalActiveName = QStringLiteral("Office2010Blue");

// Leaves vStartWin and the skin pair alone; ReadSystemOptions calls it after a partial read,
// overwriting the values it had already read.
void TSettingsRecord::SetDefaultOptions()
{
    vOpenSutta = 1;
    vPopupActive = true;
    vPopupTime = 30;
    vLastSutta = 1;
    vLastTevaka = 1;
    vInterfaceLang = 0;
    vFontName = QStringLiteral("Segoe UI");
    vBgColor = kWindowColor;
    vHighlightColor = kYellow;
    vLastWord.clear();
    vDictionary = 1;
    vMultiDictionary = true;
    vLanguageSutta = 1;
    vMarginWidth = 0;
    vZoomPercent = 100;
}

namespace {

// The options group as stored: every value ReadSystemOptions reads, with its default.
struct StoredOption
{
    // Stored value name, spelled exactly as ReadSystemOptions asks for it.
    const char *name;
    // True for a string value, which accepts String or ExpandString as its stored type; false for
    // one that must be Integer.
    bool text;
    // Default for an integer value; colours go in as their bit pattern, so kWindowColor is stored
    // as -16777211.
    qint32 number;
    const char *string;
};

// Must hold the same fourteen names ReadSystemOptions reads; a name missing here would never be
// defaulted, so its read would fail on a first start and send the whole group to defaults.
const StoredOption kOptionGroup[] = {
    {"OpenSutta", false, 1, nullptr},
    {"LastSutta", false, 1, nullptr},
    {"LastTevaka", false, 1, nullptr},
    {"PopupActive", false, 1, nullptr},
    {"PopupTime", false, 30, nullptr},
    {"InterfaceLang", false, 0, nullptr},
    {"FontName", true, 0, "Segoe UI"},
    {"BgColor", false, qint32(kWindowColor), nullptr},
    {"SeachHighlightColor", false, qint32(kYellow), nullptr},
    {"LastWord", true, 0, ""},
    {"Dictionary", false, 1, nullptr},
    {"LanguageSutta", false, 1, nullptr},
    {"MarginWidth", false, 0, nullptr},
    {"ZoomPercent", false, 100, nullptr},
};

} // namespace

void TSettingsRecord::StoreMissingDefaults()
{
    Key key;
    // Opened with creation, so a first start gets the key; if it still cannot be opened nothing is
    // written.
    if (!key.open(RootKey::CurrentUser, kOptionsKey, true))
        return;
    QList<QPair<QString, Value>> absent, wrongType;
    for (const StoredOption &o : kOptionGroup) {
        // A value already of the expected type is kept whatever it holds, for example a stored
        // PopupTime of 0.
        const Value::Type type = key.value(o.name).type;
        if (o.text ? type == Value::String || type == Value::ExpandString : type == Value::Integer)
            continue;
        Value d;
        d.type = o.text ? Value::String : Value::Integer;
        d.number = o.number;
        d.text = o.string ? QString::fromLatin1(o.string) : QString();
        (type == Value::None ? absent : wrongType).append({QString::fromLatin1(o.name), d});
    }
    // A value of the wrong type is replaced only once the file has been kept aside.
    if (!wrongType.isEmpty() && key.keepAside())
        absent += wrongType;
    // All defaults go out in one writeValues call; with nothing absent or replaceable the key is
    // not written.
    if (!absent.isEmpty())
        key.writeValues(absent);
}

void TSettingsRecord::ReadSystemOptions()
{
    Key key;
    // Opened without creating, so a missing key sends the whole group to its defaults.
    bool ok = key.open(RootKey::CurrentUser, kOptionsKey, false);
    if (ok) {
        // Read in the stored order; the first failure sends the whole group to its defaults.
        qint32 n = 0;
        QString s;
        auto integer = [&](const char *name, auto &field) {
            if (ok && (ok = key.readInteger(name, n)))
                field = n;
        };
        // Any nonzero stored number, such as 2, reads as true.
        auto yesno = [&](const char *name, bool &field) {
            if (ok && (ok = key.readInteger(name, n)))
                field = n != 0;
        };
        // Reinterprets the signed stored integer: -16777211 comes back as 0xFF000005, the window
        // background colour.
        auto colour = [&](const char *name, quint32 &field) {
            if (ok && (ok = key.readInteger(name, n)))
                field = quint32(n);
        };
        auto string = [&](const char *name, QString &field) {
            if (ok && (ok = key.readString(name, s)))
                field = s;
        };
        integer("OpenSutta", vOpenSutta);
        integer("LastSutta", vLastSutta);
        integer("LastTevaka", vLastTevaka);
        yesno("PopupActive", vPopupActive);
        integer("PopupTime", vPopupTime);
        integer("InterfaceLang", vInterfaceLang);
        string("FontName", vFontName);
        colour("BgColor", vBgColor);
        colour("SeachHighlightColor", vHighlightColor);
        string("LastWord", vLastWord);
        integer("Dictionary", vDictionary);
        integer("LanguageSutta", vLanguageSutta);
        integer("MarginWidth", vMarginWidth);
        integer("ZoomPercent", vZoomPercent);
    }
    // Also reached when the key could not be opened.
    if (!ok)
        SetDefaultOptions();

    // An absent Tevaka entry gives an invalid QVariant and so an empty text.
    const QVariant run = GetRegistryData(RootKey::LocalMachine, kRunKey, "Tevaka");
    const QString text = run.isValid() ? run.toString() : QString();
    // True only when the entry equals AutostartCommand exactly, quotes included; the empty string
    // WriteStartWin stores to switch off reads as false.
    vStartWin = !text.isEmpty() && text == AutostartCommand();
}

void TSettingsRecord::ReadActiveStyle()
{
    Key key;
    qint32 style = 0;
    QString name;
    // Both values must read; a style without its name, or the reverse, gives the default pair.
    if (key.open(RootKey::CurrentUser, kOptionsKey, false) && key.readInteger("GlobalActiveStyle", style)
        && key.readString("GlobalActiveName", name)) {
        vGlobalActiveStyle = style;
        vGlobalActiveName = name;
    } else {
        vGlobalActiveStyle = 25;
        vGlobalActiveName = QStringLiteral("Office2010Blue");
    }
}

void TSettingsRecord::WirteActiveStyle()
{
    Key key;
    if (!key.open(RootKey::CurrentUser, kOptionsKey, true))
        return;
    // If either write fails, both are rewritten with 16 and Office2007Blue, a different pair from
    // the 25 and Office2010Blue that ReadActiveStyle falls back to.
    if (!key.writeInteger("GlobalActiveStyle", vGlobalActiveStyle)
        || !key.writeString("GlobalActiveName", vGlobalActiveName)) {
        key.writeInteger("GlobalActiveStyle", 16);
        key.writeString("GlobalActiveName", QStringLiteral("Office2007Blue"));
    }
}

void WriteOptionInteger(const QString &name, qint32 value)
{
    Key key;
    if (key.open(RootKey::CurrentUser, kOptionsKey, true))
        key.writeInteger(name, value);
}

void WriteOptionInteger(const QString &name, qint32 value, qint32 fallback)
{
    Key key;
    // The fallback is written only after a failed write, and its own failure is ignored.
    if (key.open(RootKey::CurrentUser, kOptionsKey, true) && !key.writeInteger(name, value))
        key.writeInteger(name, fallback);
}

void WriteOptionIntegers(const QList<QPair<QString, qint32>> &values, const QList<qint32> &fallbacks)
{
    Key key;
    if (!key.open(RootKey::CurrentUser, kOptionsKey, true))
        return;
    bool ok = true;
    for (const auto &v : values)
        ok = ok && key.writeInteger(v.first, v.second);
    // Fallbacks pair with values by position, and only for as many as both lists hold; with three
    // values and two fallbacks the third name gets no fallback.
    if (!ok)
        for (int i = 0; i < values.size() && i < fallbacks.size(); ++i)
            key.writeInteger(values[i].first, fallbacks[i]);
}

void WriteOptionString(const QString &name, const QString &value)
{
    Key key;
    if (key.open(RootKey::CurrentUser, kOptionsKey, true))
        key.writeString(name, value);
}

QString AutostartCommand()
{
    // ReadSystemOptions compares the Run entry with exactly this quoted text.
    return '"' + QCoreApplication::applicationFilePath() + '"';
}

void WriteStartWin(bool on)
{
    // Switching off stores an empty string rather than removing the value; ReadSystemOptions
    // counts empty as off.
    SetRegistryData(RootKey::LocalMachine, kRunKey, "Tevaka", rdString, on ? AutostartCommand() : QString());
}
