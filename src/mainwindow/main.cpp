// Program entry: the application, the main window first (so closing it ends the program), then the
// dialogs, then the event loop. The command line is not read.
#include <QApplication>
#include <exception>

#include "devices/TfrmDioProdList.h"
#include "devices/TfrmMotProdList.h"
#include "devices/TfrmQx834Axes.h"
#include "devices/TfrmQx834Dios.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Platform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The name chooses the per-user data folder. No display name is set: the desktop would add it to
    // every window's title, and each window's title is its own caption alone (the main window's is
    // "ZEL Builder V2").
    QApplication::setApplicationName(QStringLiteral("ZelBuilder"));
    try {
        // The constructor binds the library, resets the document and reads the configuration; the
        // create event inside it makes the eleven pages. frmMain is set by the constructor.
        TfrmMain window;
        // The catalogues and count dialogs, each into its global, in this order. The About box
        // (frmAbout) comes with the window frame.
        TfrmDioProdList dioProdList(&window);
        TfrmQx834Axes qx834Axes(&window);
        TfrmMotProdList motProdList(&window);
        TfrmQx834Dios qx834Dios(&window);
        window.show();
        QApplication::exec();
    } catch (const std::exception& e) {
        platform::ShowException(nullptr, e);
    } catch (...) {
        platform::ShowException(nullptr, QString());
    }
    return 0;
}
