// Quillmere: the main window's load is the program's start-up, the log-in
// included; its unload ends the program.
#include "mainwindow/mainlinks.h"
#include "mainwindow/mdiORMenu.h"

#include "platform/ui/guard.h"
#include "platform/ui/windowgone.h"

#include <QApplication>

#include <sys/stat.h>

int main(int argc, char** argv)
{
    // Every file the program writes (printed PDFs, exports, the demo
    // database) holds patients' data: the user's alone.
    umask(077);
    // A failure that escapes an event handler is reported, and the program
    // goes on.
    GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));
    // The program ends with the main window, not with whichever window closes last.
    QApplication::setQuitOnLastWindowClosed(false);
    Register_WindowLinks();

    mdiORMenu& mainWindow = form<mdiORMenu>();
    QObject::connect(&mainWindow, &mdiORMenu::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    mainWindow.Show();
    if (!mainWindow.isLoaded())
        return 0; // the start-up stopped: second instance, log-in, missing file or maintenance
    // A main window that the windowing system destroys ends the program as
    // closing it does, instead of leaving it running with no window.
    watchWindowGone(mainWindow.window(), [&mainWindow] { mainWindow.Unload(); });
    return app.exec();
}
