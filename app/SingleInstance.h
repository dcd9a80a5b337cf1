#pragma once
#include <QFile>
#include <QObject>
#include <QString>

class QLocalServer;

// An embedded database file can be open in one process only, so the program
// runs once per program folder: a second start hands over to the first one.
// The folder is named by its canonical path, so a symbolic link, "..", or a
// trailing "/" all name the same folder.
class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit TSingleInstance(QObject *parent = nullptr);

    // The endpoint name for the current user and program folder.
    static QString ServerName(const QString &appPath);

    // Takes the folder's lock (held until this object goes, released by the
    // system even when the process is killed). False when another process holds it.
    bool Lock(const QString &appPath);
    bool IsLocked() const { return m_lock.isOpen(); }

    // True when another instance took the hand-over request; this process should end.
    bool HandOverToRunning(const QString &appPath);
    // Starts listening for later starts; false when listening failed.
    bool Listen(const QString &appPath);

    // Lock, or hand over to the instance that holds the lock (waiting a little
    // for one that is still starting). True when this process owns the folder.
    bool Acquire(const QString &appPath, bool *handedOver);

signals:
    void activationRequested();

private:
    QLocalServer *m_server = nullptr;
    QFile m_lock;
};
