// Program entry: the application, the main window first (so closing it ends the program), then the
// dialogs, then the event loop. The command line is not read.
#include <QApplication>
#include <exception>

#include "document/AtomicFile.h"
#include "mainwindow/StartupWindows.h"
#include "platform/Artwork.h"
#include "platform/Platform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The name chooses the per-user data folder. No display name is set: the desktop would add it to
    // every window's title, and each window's title is its own caption alone (the main window's is
    // "ZEL Builder V2").
    QApplication::setApplicationName(QStringLiteral("ZelBuilder"));
    // The icon of the installed desktop entry, which Wayland desktops find by this name.
    QApplication::setWindowIcon(platform::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("zelbuilder"));
    // A file written in place whose own folder takes no copy of its old contents keeps it here.
    SetBackupFolder(platform::ToLocal8Bit(platform::SystemDirectory()).toStdString());
    try {
        // The main window with its pages, then the dialogs; frmMain is set by the window's constructor.
        TStartupWindows windows;
        windows.window.show();
        QApplication::exec();
    } catch (const std::exception& e) {
        platform::ShowException(nullptr, e);
    } catch (...) {
        platform::ShowException(nullptr, QString());
    }
    return 0;
}
