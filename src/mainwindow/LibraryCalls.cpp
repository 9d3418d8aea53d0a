/*
 * Calls the motion library only while each entry point is bound.
 */
#include "mainwindow/LibraryCalls.h"

#include "document/ZelData.h"
#include "motionlib/QmxBinding.h"

namespace libcall {

namespace {
std::function<int()>& Binder() {
    // Empty until SetBinder gives it a function.
    static std::function<int()> binder;
    return binder;
}
} // namespace

int Bind() {
    if (Binder())
        return Binder()();
    // An already loaded library gives 1 without reloading; otherwise the result of qmxLoadDll.
    return g_hQmxDll != nullptr ? 1 : qmxLoadDll();
}

void SetBinder(std::function<int()> binder) {
    Binder() = std::move(binder);
}

void LoadDevices() {
    if (qmxGnDeviceLoad == nullptr)
        return;
    int count = 0;
    (void)qmxGnDeviceLoad(0, &count);
}

void HandMapsOver(int which) {
    if (qmxAdvInitFromZelBuffer_MapOnly != nullptr)
        (void)qmxAdvInitFromZelBuffer_MapOnly(&g_ZelBuffer, which);
}

} // namespace libcall
