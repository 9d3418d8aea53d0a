#include "motionlib/QmxBinding.h"

#include "platform/Library.h"

#include <cstdio>

void* g_hQmxDll = nullptr;

#define QMX_TYPED(name) T##name name = nullptr;
#define QMX_UNTYPED(name) void* name = nullptr;
#define QMX_SAME_NAME_AS(var, asked) void* var = nullptr;
#define QMX_MISSPELT(var, asked) void* var = nullptr;
#include "motionlib/QmxEntryList.h"

// A typed function-pointer variable receives its address through a void** like the others; the
// pointer sizes agree (the dynamic linker hands out data pointers for code on this platform).
static_assert(sizeof(void*) == sizeof(TqmxErrShowLast));

#define QMX_TYPED(name) {#name, reinterpret_cast<void**>(&name)},
#define QMX_UNTYPED(name) {#name, &name},
#define QMX_SAME_NAME_AS(var, asked) {#asked, &var},
#define QMX_MISSPELT(var, asked) {#asked, &var},
const TQmxFuncEntry g_QmxFuncTable[kQmxFuncRows + 1] = {
#include "motionlib/QmxEntryList.h"
    {nullptr, nullptr},
};

namespace {
std::string& LoadFailureReason() {
    static std::string reason;
    return reason;
}
} // namespace

std::string qmxLibraryFileName() {
    return platform::SharedLibraryFileName(kQmxLibraryName);
}

std::string qmxLoadFailureReason() {
    return LoadFailureReason();
}

int qmxLoadDllFrom(const char* fileName) {
    g_hQmxDll = platform::LoadLibrary(fileName);
    LoadFailureReason() = g_hQmxDll == nullptr ? platform::LastLoadError() : std::string();
    if (g_hQmxDll == nullptr) {
        // Also on the standard error, for a start without a window system.
        std::fprintf(stderr, "ZelBuilder: the motion library %s could not be loaded: %s\n",
                     platform::SharedLibraryFileName(fileName ? fileName : "").c_str(),
                     LoadFailureReason().c_str());
        return 0;
    }
    for (const TQmxFuncEntry* row = g_QmxFuncTable; row->ppfn != nullptr; ++row)
        *row->ppfn = platform::GetProcAddress(g_hQmxDll, row->pszName);
    return 1;
}

int qmxLoadDll() {
    return qmxLoadDllFrom(kQmxLibraryName);
}

void qmxUnloadDll() {
    if (g_hQmxDll != nullptr) {
        platform::FreeLibrary(g_hQmxDll);
        g_hQmxDll = nullptr;
    }
}

void qmxClearEntryPoints() {
    for (const TQmxFuncEntry* row = g_QmxFuncTable; row->ppfn != nullptr; ++row)
        *row->ppfn = nullptr;
}
