#include "app/Startup.h"
#include "app/DataModules.h"
#include "app/Main.h"
#include "app/SingleInstance.h"
#include "common/AppGlobals.h"
#include "app/TerminationSignals.h"
#include "data/ClientSchema.h"
#include "data/DictionaryDM.h"
#include "data/Firebird.h"
#include "data/dmClients.h"
#include "data/dmTevaka.h"
#include "common/HtmlView.h"
#include "look/DMInterface.h"
#include "look/FontAliases.h"
#include "reading/ReaderCommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTextStream>
#include <ctime>
#include <memory>
#include <unistd.h>

void PrepareProcessEnvironment()
{
    // The web engine's sandbox cannot run as root; a normal user keeps it.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString run = QDir::tempPath() + "/runtime-" + QString::number(getuid());
        QDir().mkpath(run);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
    }
    Firebird::EnsureLockFolder();
    // The random-verse popup places itself and fades: X11 can, a Wayland
    // session cannot; prefer xcb (XWayland) whenever an X display exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    THtmlView::RegisterScheme();
    InstallFontAliases();
}

// Milliseconds since the kernel started this process (its start time in
// /proc/self/stat counts clock ticks since boot); -1 when unreadable.
static qint64 MillisecondsSinceProcessStart()
{
    QFile stat("/proc/self/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble();
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return qint64(nowMs - startTicks * 1000.0 / sysconf(_SC_CLK_TCK));
}

int RunEntrySequence()
{
    InitAppPath();

    // A termination signal from here on ends the program in order (see below).
    TTerminationSignals terminations;
    QPointer<TfrmMain> window;
    QObject::connect(&terminations, &TTerminationSignals::received, &terminations, [&window] {
        if (window)
            window->EndBySignal();
        else
            QCoreApplication::exit(0); // no window yet: leave whatever loop runs
    });

    TSingleInstance instance;
    bool handedOver = false;
    if (!instance.Acquire(vAppPath, &handedOver)) {
        if (!handedOver)
            QTextStream(stderr) << "tevaka: another instance holds " << vAppPath << " and does not answer" << Qt::endl;
        return handedOver ? 0 : 1;
    }
    instance.Listen(vAppPath);
    // Left by a creation that was interrupted; no other process can be making one now.
    ClientSchema::RemoveStaleTemporaries(vAppPath + "TEVAKACLIENT.FDB");

    TDataModules modules;
    // Signals wait while the engine connects; then ours replace its handlers.
    TTerminationSignals::Block(true);
    const bool created = modules.Create();
    terminations.Install();
    TTerminationSignals::Block(false);
    if (!created)
        return 1;

    auto main = std::make_unique<TfrmMain>();
    window = main.get();
    QObject::connect(&instance, &TSingleInstance::activationRequested, main.get(), &TfrmMain::BringToFront);
    if (QCoreApplication::arguments().contains("--first-page-time")) {
        // Measures the start: prints the time to the first page shown, then ends.
        QObject::connect(main->Reader, &TReaderCommands::pageComplete, main.get(), [] {
            QTextStream(stdout) << "first-page: " << MillisecondsSinceProcessStart() << " ms" << Qt::endl;
            QCoreApplication::exit(0); // quit() would close the window and ask for confirmation
        }, Qt::SingleShotConnection);
    }
    main->showMaximized();
    const int code = QApplication::exec();
    main.reset();
    return code;
}
