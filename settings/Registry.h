#pragma once
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// The program keeps its settings as typed named values under named keys, the
// way the Windows registry does; here each key is one small JSON file under
// the XDG config folder, written atomically. The machine-wide autostart key
// maps to XDG autostart desktop entries instead.
namespace Registry {

enum class RootKey { CurrentUser, LocalMachine };

// Type argument of SetRegistryData.
enum RegDataType { rdUnknown = 0, rdString = 1, rdExpandString = 2, rdInteger = 3 };

inline const QString kOptionsKey = QStringLiteral("\\Software\\Belmo\\Tevaka\\Options\\");
inline const QString kRunKey = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");

struct Value
{
    // Other: present, but of a type (or with data) this program does not read.
    enum Type { None, String, ExpandString, Integer, Other };
    Type type = None;
    QString text;
    qint32 number = 0;
};

// The file that stands for a key (for the autostart key: the autostart folder).
QString KeyPath(RootKey root, const QString &key);

// Writes a whole file through a temporary that replaces it only when every
// write and the flush succeeded: on any failure the old file is untouched.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes);

class Key
{
public:
    // Opens a key for reading (create = false) or writing (create = true,
    // making the key when missing). A settings file that cannot be parsed
    // counts as a missing key; opening it for writing first keeps a copy
    // aside (<file>.damaged-<time>). A file that exists but cannot be read
    // opens neither way, so nothing is ever written over it.
    bool open(RootKey root, const QString &key, bool create);
    bool isOpen() const { return m_open; }

    // Value names are found without regard to letter case, as registry value
    // names are; the exact spelling wins when several variants exist.
    Value value(const QString &name) const;
    // Fails when the value is absent or not an integer.
    bool readInteger(const QString &name, qint32 &out) const;
    // An absent value reads as empty; a value of another type fails.
    bool readString(const QString &name, QString &out) const;

    // Each write is stored at once, under the name as given (a variant in
    // another letter case is replaced). Replacing a value of another type
    // first keeps a copy of the file aside; when that fails, nothing is written.
    bool writeInteger(const QString &name, qint32 number);
    bool writeString(const QString &name, const QString &text, bool expandable = false);
    // Several values in one write: all of them are stored, or none.
    bool writeValues(const QList<QPair<QString, Value>> &values);

    // Copies the file as read to <file>.damaged-<time> (once per opening).
    bool keepAside();

private:
    enum class Load { Ok, Missing, Unreadable, Corrupt };
    Load load();
    QString storedName(const QString &name) const;

    RootKey m_root = RootKey::CurrentUser;
    QString m_path;
    bool m_autostart = false;
    bool m_open = false;
    bool m_keptAside = false;
    QByteArray m_bytes;     // the file as read
    QJsonObject m_object;   // its entries, unknown ones included, so a write keeps them
};

// Data of one value as a string or integer; on failure an invalid QVariant
// and the reason in *error.
QVariant GetRegistryData(RootKey root, const QString &key, const QString &value, QString *error = nullptr);
bool SetRegistryData(RootKey root, const QString &key, const QString &value, RegDataType type,
                     const QVariant &data, QString *error = nullptr);

// Test hook: the next write of each named value fails, as a refused write would.
void SetFailingWritesForTest(const QStringList &valueNames);
// Test hook: settings files that exist cannot be read, as with a file whose
// permissions allow writing only (root, which runs the tests, ignores them).
void SetUnreadableFilesForTest(bool on);

} // namespace Registry
