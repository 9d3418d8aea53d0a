#include <QApplication>

#include "mainwindow/TfrmMain.h"
#include "platform/Platform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZelBuilder"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZEL Builder V2"));
    int rc = 0;
    try {
        TfrmMain window;
        window.show();
        rc = QApplication::exec();
    } catch (const std::exception& e) {
        platform::ShowException(nullptr, e);
    } catch (...) {
        platform::ShowException(nullptr, QString());
    }
    return rc == 0 ? 0 : rc;
}
