#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PrepareProcessEnvironment();
    QApplication app(argc, argv);
    // The name, not the display name: Qt would append a display name to every caption.
    app.setApplicationName("Tevaka");
    app.setDesktopFileName("tevaka");
    app.setQuitOnLastWindowClosed(false);
    return RunEntrySequence();
}
