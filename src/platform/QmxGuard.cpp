/*
 * Composes the motion library's load-failure text from its file name plus, when not empty, the
 * last load's reason on a second line, and shows it through MessageBox.
 */
#include "platform/QmxGuard.h"

#include "platform/Platform.h"

namespace platform {

void ShowQmxLoadFailure(QWidget* owner) {
    QString text =
        QStringLiteral("Fail to load QMXSDK Library(%1)!").arg(QString::fromStdString(qmxLibraryFileName()));
    const std::string reason = qmxLoadFailureReason();
    if (!reason.empty())
        text += QLatin1Char('\n') + QString::fromLocal8Bit(reason);
    MessageBox(owner, text, QStringLiteral("File Error"), Icon::Stop, Buttons::OK);
}

} // namespace platform
