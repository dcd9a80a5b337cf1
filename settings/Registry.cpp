/*
 * Stores named, typed settings values as JSON files, one file per key, and maps the machine-wide
 * autostart key onto desktop entry files in an autostart folder. KeyPath turns a backslash key
 * name into a path. Key::open loads and parses the file into m_object, lookups read that object,
 * and each write serialises the whole object back through WriteFileAtomically. A file that cannot
 * be parsed is copied aside before anything replaces it, and one that cannot be read is never
 * opened. Two test hooks held in function statics make writes fail or files unreadable.
 */
#include "settings/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace Registry {

static QStringList &failingWrites()
{
    // Names still due to fail; writeValues removes one occurrence when it uses it, so each listed
    // name fails a single write.
    static QStringList names;
    return names;
}

void SetFailingWritesForTest(const QStringList &valueNames) { failingWrites() = valueNames; }

static QString configHome()
{
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Falls back to ~/.config when XDG_CONFIG_HOME is unset or empty.
    if (home.isEmpty())
        home = QDir::homePath() + "/.config";
    return home;
}

static QString normalised(const QString &key)
{
    QStringList parts = key.split('\\', Qt::SkipEmptyParts);
    return parts.join('/');
}

QString KeyPath(RootKey root, const QString &key)
{
    const QString path = normalised(key);
    // The run key matches in any letter case, but only under LocalMachine; under CurrentUser it is
    // an ordinary JSON file.
    if (root == RootKey::LocalMachine && path.compare(normalised(kRunKey), Qt::CaseInsensitive) == 0)
        return configHome() + "/autostart";
    QStringList parts = path.split('/', Qt::SkipEmptyParts);
    // CurrentUser with kOptionsKey gives <config>/Belmo/Tevaka/Options.json; LocalMachine gives
    // the same path under <config>/LocalMachine.
    if (!parts.isEmpty() && parts.first().compare("Software", Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    const QString base = root == RootKey::CurrentUser ? configHome() : configHome() + "/LocalMachine";
    return base + '/' + parts.join('/') + ".json";
}

// Autostart entries: value "Tevaka" is the file "tevaka.desktop"; its data is the Exec line.
static QString desktopFile(const QString &folder, const QString &name)
{
    // Lowered, so names that differ only in letter case share one file.
    return folder + '/' + name.toLower() + ".desktop";
}

static bool readDesktopExec(const QString &file, QString &exec)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    exec.clear();
    // Only Exec lines inside the [Desktop Entry] group count, and a later one overrides an earlier
    // one. A readable file with none still succeeds with an empty exec.
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.startsWith("Exec="))
            exec = line.mid(5);
    }
    return true;
}

static bool writeDesktopExec(const QString &file, const QString &name, const QString &exec)
{
    if (exec.isEmpty()) // not registered: the entry goes away
        return !QFile::exists(file) || QFile::remove(file);
    // The two-argument arg fills both places in one pass, so a % sequence inside the name is not
    // filled again by the exec.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(name, exec);
    return WriteFileAtomically(file, text.toUtf8());
}

static Value parseEntry(const QJsonValue &stored)
{
    const QJsonObject entry = stored.toObject();
    const QString type = entry.value("type").toString();
    const QJsonValue data = entry.value("data");
    Value v;
    // Anything not matching a known type with data of the right JSON kind, including a stored
    // non-object, reads as Other rather than None, so it still counts as present.
    v.type = Value::Other;
    if (type == "string" && data.isString()) {
        v.type = Value::String;
        v.text = data.toString();
    } else if (type == "expandstring" && data.isString()) {
        v.type = Value::ExpandString;
        v.text = data.toString();
    } else if (type == "integer" && data.isDouble()) {
        // Whole numbers from −2147483648 to 4294967295 are kept as their low 32 bits: 4294967295
        // and −1 both read as −1.
        const double d = data.toDouble();
        // A 32-bit value, signed or unsigned (system colours use the high bit).
        if (d == qint64(d) && d >= -2147483648.0 && d <= 4294967295.0) {
            v.type = Value::Integer;
            v.number = qint32(quint32(qint64(d)));
        }
    }
    return v;
}

static QJsonObject entryOf(const Value &v)
{
    QJsonObject entry;
    switch (v.type) {
    case Value::String: entry["type"] = "string"; entry["data"] = v.text; break;
    case Value::ExpandString: entry["type"] = "expandstring"; entry["data"] = v.text; break;
    // Written signed, so a value read from 4294967295 is stored back as −1.
    case Value::Integer: entry["type"] = "integer"; entry["data"] = qint64(v.number); break;
    // None and Other leave the entry empty, which reads back as Other.
    case Value::None:
    case Value::Other: break;
    }
    return entry;
}

static bool sameKind(Value::Type a, Value::Type b)
{
    // String and ExpandString count as one kind, so switching between them keeps no copy aside.
    auto text = [](Value::Type t) { return t == Value::String || t == Value::ExpandString; };
    return a == b || (text(a) && text(b));
}

static bool &unreadableFiles()
{
    static bool on = false;
    return on;
}

void SetUnreadableFilesForTest(bool on) { unreadableFiles() = on; }

bool WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile buffers: a failed write may only show in the flush, and Qt 6.4's
    // commit() renames over the original even then. Check both before committing.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError) {
        f.cancelWriting(); // the temporary is discarded
        return false;
    }
    // commit renames the temporary over the path; if that fails, the old file stays as it was.
    return f.commit();
}

Key::Load Key::load()
{
    // Cleared first so that no earlier contents survive a failed load.
    m_object = QJsonObject();
    m_bytes.clear();
    const QFileInfo info(m_path);
    // A dangling symlink does not exist but is a link, so it goes on to the open, fails there as
    // Unreadable, and is never replaced by a new file.
    if (!info.exists() && !info.isSymLink())
        return Load::Missing;
    QFile f(m_path);
    if (unreadableFiles() || !f.open(QIODevice::ReadOnly))
        return Load::Unreadable;
    // m_bytes keeps the raw bytes even when parsing fails, so keepAside copies exactly what was on
    // disk.
    m_bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Load::Unreadable;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(m_bytes, &err);
    // Valid JSON that is not an object, such as an array, is Corrupt as well.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return Load::Corrupt;
    m_object = doc.object();
    return Load::Ok;
}

bool Key::keepAside()
{
    // One copy per opening: open resets the flag, and later writes in the same opening make no
    // second copy.
    if (m_keptAside)
        return true;
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    QString aside = m_path + ".damaged-" + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_path + ".damaged-" + stamp + '-' + QString::number(n);
    m_keptAside = WriteFileAtomically(aside, m_bytes);
    return m_keptAside;
}

bool Key::open(RootKey root, const QString &key, bool create)
{
    m_root = root;
    m_path = KeyPath(root, key);
    m_autostart = m_path.endsWith("/autostart");
    m_open = false;
    m_keptAside = false;
    m_object = QJsonObject();
    if (m_autostart) {
        // The autostart key is a folder. With create it is made along with its parents; without
        // create it opens only when it already exists.
        m_open = QFileInfo(m_path).isDir() || (create && QDir().mkpath(m_path));
        return m_open;
    }
    switch (load()) {
    case Load::Ok:
        m_open = true;
        return true;
    case Load::Unreadable:
        return false; // never write over what could not be read
    case Load::Corrupt:
        // The damaged file is kept before anything replaces it.
        if (!create || !keepAside())
            return false;
        break;
    case Load::Missing:
        if (!create)
            return false;
        break;
    }
    // A missing or corrupt key is replaced on disk by an empty JSON object before it counts as
    // open; load has already emptied m_object.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()) || !WriteFileAtomically(m_path, "{\n}\n"))
        return false;
    m_bytes = "{\n}\n";
    m_open = true;
    return true;
}

QString Key::storedName(const QString &name) const
{
    // The exact name wins; otherwise the first case-blind match in the object's key order.
    if (m_object.contains(name))
        return name;
    for (auto it = m_object.begin(); it != m_object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return QString();
}

Value Key::value(const QString &name) const
{
    if (!m_open)
        return {};
    if (m_autostart) {
        Value v;
        QString exec;
        // A readable desktop file is a String holding its Exec line, possibly empty; a missing or
        // unreadable one is None.
        if (readDesktopExec(desktopFile(m_path, name), exec)) {
            v.type = Value::String;
            v.text = exec;
        }
        return v;
    }
    const QString stored = storedName(name);
    return stored.isEmpty() ? Value() : parseEntry(m_object.value(stored));
}

bool Key::readInteger(const QString &name, qint32 &out) const
{
    const Value v = value(name);
    if (v.type != Value::Integer)
        return false;
    out = v.number;
    return true;
}

bool Key::readString(const QString &name, QString &out) const
{
    const Value v = value(name);
    // An absent value succeeds with an empty string, while Integer and Other fail.
    if (v.type == Value::None) {
        out.clear();
        return true;
    }
    if (v.type != Value::String && v.type != Value::ExpandString)
        return false;
    out = v.text;
    return true;
}

bool Key::writeValues(const QList<QPair<QString, Value>> &values)
{
    if (!m_open)
        return false;
    // The test hook fails the whole call before anything is written, and only the first matching
    // name is used up.
    for (const auto &[name, v] : values)
        if (failingWrites().removeOne(name))
            return false;
    if (m_autostart) {
        // Each value is its own desktop file, written in order, and the loop stops at the first
        // that fails. An empty text removes the entry.
        for (const auto &[name, v] : values)
            if (!writeDesktopExec(desktopFile(m_path, name), name, v.text))
                return false;
        return true;
    }
    // Changes go into a copy, so m_object and m_bytes change only after the file is written.
    QJsonObject obj = m_object;
    for (const auto &[name, v] : values) {
        // A value of another type is not silently lost: the file is kept aside first.
        const Value old = value(name);
        if (old.type != Value::None && !sameKind(old.type, v.type) && !keepAside())
            return false;
        const QStringList keys = obj.keys();
        // Every case variant is removed before the insert, so the object holds the name only in
        // the spelling given.
        for (const QString &stored : keys)
            if (stored.compare(name, Qt::CaseInsensitive) == 0)
                obj.remove(stored);
        obj.insert(name, entryOf(v));
    }
    const QByteArray bytes = QJsonDocument(obj).toJson();
    // On failure the file and the in-memory view stay as they were, though a copy already kept
    // aside remains.
    if (!WriteFileAtomically(m_path, bytes))
        return false;
    m_object = obj;
    m_bytes = bytes;
    return true;
}

bool Key::writeInteger(const QString &name, qint32 number)
{
    Value v;
    v.type = Value::Integer;
    v.number = number;
    return writeValues({{name, v}});
}

bool Key::writeString(const QString &name, const QString &text, bool expandable)
{
    Value v;
    v.type = expandable ? Value::ExpandString : Value::String;
    v.text = text;
    return writeValues({{name, v}});
}

QVariant GetRegistryData(RootKey root, const QString &key, const QString &value, QString *error)
{
    Key k;
    // Opened without create, so a missing, corrupt or unreadable key all fail here with the same
    // message.
    if (!k.open(root, key, false)) {
        if (error)
            *error = QStringLiteral("The system cannot find the file specified.");
        return {};
    }
    const Value v = k.value(value);
    switch (v.type) {
    case Value::String:
    case Value::ExpandString: return v.text;
    case Value::Integer: return v.number;
    case Value::None:
    case Value::Other: break;
    }
    // Reached for an absent value and for one of a type this code does not read.
    if (error)
        *error = QStringLiteral("The configuration registry key could not be read.");
    return {};
}

bool SetRegistryData(RootKey root, const QString &key, const QString &value, RegDataType type,
                     const QVariant &data, QString *error)
{
    Key k;
    if (!k.open(root, key, true)) {
        if (error)
            *error = QStringLiteral("Access is denied.");
        return false;
    }
    // With rdUnknown the existing value's type is kept; an absent or Other value leaves it
    // rdUnknown, which fails below.
    if (type == rdUnknown) {
        switch (k.value(value).type) {
        case Value::String: type = rdString; break;
        case Value::ExpandString: type = rdExpandString; break;
        case Value::Integer: type = rdInteger; break;
        case Value::None:
        case Value::Other: break;
        }
    }
    bool ok = false;
    switch (type) {
    case rdString: ok = k.writeString(value, data.toString()); break;
    case rdExpandString: ok = k.writeString(value, data.toString(), true); break;
    // Only the low 32 bits are kept: 4294967295 is stored as −1, the same value parseEntry reads
    // for it.
    case rdInteger: ok = k.writeInteger(value, qint32(data.toLongLong())); break;
    default:
        if (error)
            *error = QStringLiteral("The configuration registry key could not be written.");
        return false;
    }
    if (!ok && error)
        *error = QStringLiteral("The configuration registry key could not be written.");
    return ok;
}

} // namespace Registry
