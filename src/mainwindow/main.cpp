#include <QApplication>

#include "devices/TfrmDioProdList.h"
#include "devices/TfrmMotProdList.h"
#include "devices/TfrmQx834Axes.h"
#include "devices/TfrmQx834Dios.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Platform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZelBuilder"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZEL Builder V2"));
    int rc = 0;
    try {
        TfrmMain window;
        // The catalogues and count dialogs, each into its global, in this order.
        TfrmDioProdList dioProdList(&window);
        TfrmQx834Axes qx834Axes(&window);
        TfrmMotProdList motProdList(&window);
        TfrmQx834Dios qx834Dios(&window);
        window.show();
        rc = QApplication::exec();
    } catch (const std::exception& e) {
        platform::ShowException(nullptr, e);
    } catch (...) {
        platform::ShowException(nullptr, QString());
    }
    return rc == 0 ? 0 : rc;
}
