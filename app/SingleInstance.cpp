/*
 * Keeps one running instance per user and program folder: the lock file and the local server are
 * both named from the user id and a hash of the canonical folder. Acquire retries Lock every 100
 * ms and, while another process holds the lock, asks that process to come forward. Listen, called
 * by the owner, answers each "activate" with "ok" and emits activationRequested.
 */
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <sys/file.h>
#include <unistd.h>

TSingleInstance::TSingleInstance(QObject *parent) : QObject(parent) {}

// The folder as the file system knows it: links resolved, no "." or "..".
static QString canonicalFolder(const QString &appPath)
{
    const QString canonical = QFileInfo(appPath).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path is used
    // instead so a key is still made.
    return canonical.isEmpty() ? QDir::cleanPath(QDir(appPath).absolutePath()) : canonical;
}

static QString folderKey(const QString &appPath)
{
    // Sixteen hex digits of the SHA-1 keep the name short; the user id keeps users of the same
    // folder apart.
    const QByteArray hash =
        QCryptographicHash::hash(canonicalFolder(appPath).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("tevaka-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

QString TSingleInstance::ServerName(const QString &appPath) { return folderKey(appPath); }

bool TSingleInstance::Lock(const QString &appPath)
{
    // Already holding the lock counts as success.
    if (m_lock.isOpen())
        return true;
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isWritable())
        dir = QDir::tempPath();
    m_lock.setFileName(dir + '/' + folderKey(appPath) + ".lock");
    // Qt opens files close-on-exec, so helper processes never inherit the lock.
    if (!m_lock.open(QIODevice::ReadWrite))
        return false;
    // LOCK_NB makes a held lock fail at once instead of waiting; closing drops the file so a later
    // call tries afresh.
    if (flock(m_lock.handle(), LOCK_EX | LOCK_NB) != 0) {
        m_lock.close();
        return false;
    }
    return true;
}

bool TSingleInstance::HandOverToRunning(const QString &appPath)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName(appPath));
    // Each step has its own limit: 1 s to connect, 1 s to write, 3 s for the reply.
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(1000);
    // The running instance answers once it has taken the request.
    return socket.waitForReadyRead(3000) && socket.readAll().startsWith("ok");
}

bool TSingleInstance::Acquire(const QString &appPath, bool *handedOver)
{
    *handedOver = false;
    // The owner listens right after taking the lock; give a starting one time.
    const QDeadlineTimer deadline(15000);
    while (!Lock(appPath)) {
        if (HandOverToRunning(appPath)) {
            *handedOver = true;
            return false;
        }
        // The deadline is checked only after a hand-over attempt, so the last round may run past
        // 15 s by up to the 5 s of socket waits.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

bool TSingleInstance::Listen(const QString &appPath)
{
    const QString name = ServerName(appPath);
    m_server = new QLocalServer(this);
    // UserAccessOption limits the endpoint to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // A stale endpoint of an instance that was killed: this process holds the lock.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (s->readAll().startsWith("activate")) {
                    s->write("ok\n");
                    s->flush();
                    emit activationRequested();
                }
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}
