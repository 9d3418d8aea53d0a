/*
 * Shows an error text in a modal critical message box over the given window and returns true. It
 * returns false without showing anything when the running application object is not a
 * QApplication.
 */
#include "Simulator.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace qmxsim {

bool ShowErrorBox(void* window, const std::string& text) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Motion Library Error"),
                    QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                    static_cast<QWidget*>(window));
    box.setTextFormat(Qt::PlainText); // the text may hold names from the document
    box.exec();
    return true;
}

} // namespace qmxsim
