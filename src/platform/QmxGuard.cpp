#include "platform/QmxGuard.h"

#include "platform/Platform.h"

namespace platform {

void ShowQmxLoadFailure(QWidget* owner) {
    MessageBox(owner, QStringLiteral("Fail to load QMXSDK Library(Qmxsdk.dll)!"), QStringLiteral("File Error"),
               Icon::Stop, Buttons::OK);
}

} // namespace platform
