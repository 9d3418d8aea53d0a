// Program entry: the application, the main window first (so closing it ends the program), then the
// dialogs, then the event loop. The command line is not read.
#include <QApplication>
#include <exception>

#include "devices/TfrmDioProdList.h"
#include "devices/TfrmMotProdList.h"
#include "devices/TfrmQx834Axes.h"
#include "devices/TfrmQx834Dios.h"
#include "mainwindow/TfrmAbout.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Artwork.h"
#include "platform/Platform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The name chooses the per-user data folder; the display name is the title the desktop shows.
    QApplication::setApplicationName(QStringLiteral("ZelBuilder"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZEL Builder V2"));
    // The icon of the installed desktop entry, which Wayland desktops find by this name.
    QApplication::setWindowIcon(platform::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("zelbuilder"));
    try {
        // The constructor binds the library, resets the document and reads the configuration; the
        // create event inside it makes the eleven pages. frmMain is set by the constructor.
        TfrmMain window;
        // The catalogues, the count dialogs and the About box, each into its global, in this order.
        TfrmDioProdList dioProdList(&window);
        TfrmQx834Axes qx834Axes(&window);
        TfrmMotProdList motProdList(&window);
        TfrmQx834Dios qx834Dios(&window);
        TfrmAbout about(&window);
        window.show();
        QApplication::exec();
    } catch (const std::exception& e) {
        platform::ShowException(nullptr, e);
    } catch (...) {
        platform::ShowException(nullptr, QString());
    }
    return 0;
}
