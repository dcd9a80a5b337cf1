#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) reach the event loop as a
// Qt signal: the handler only writes the signal number into a socket pair,
// which a socket notifier reads on the user-interface thread. One instance.
class TTerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject *parent = nullptr);
    ~TTerminationSignals() override; // restores the default handlers

    // Installs the handlers again. The database engine installs handlers of
    // its own at its first connection (they would shut it down under the
    // program's feet): call this once the databases are connected.
    void Install();
    // Holds the signals back (pending) while true, e.g. while connecting.
    static void Block(bool on);

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
