#include "mainwindow/LibraryCalls.h"

#include "document/ZelData.h"

namespace libcall {

namespace {
std::function<int()>& Binder() {
    static std::function<int()> binder;
    return binder;
}
bool g_loaded = false;
} // namespace

int Bind() {
    const int rc = Binder() ? Binder()() : 1;
    g_loaded = rc != 0;
    return rc;
}

void SetBinder(std::function<int()> binder) {
    Binder() = std::move(binder);
}

bool Loaded() {
    return g_loaded;
}

void LoadDevices() {}

void HandMapsOver(int) {}

int ApplyImage() {
    return 0;
}

void ShowLastError(QWidget*) {}

} // namespace libcall
