/*
 * Maps a library name to this system's shared-object file name, loads it with dlopen, and looks up
 * and releases its symbols. A plain name is tried first in the running program's directory, then
 * through the dynamic linker's search. Each LoadLibrary call clears the failure reason kept in
 * LoadError's static string, and LastLoadError reads it back.
 */
#include "platform/Library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <string_view>
#include <vector>

namespace platform {

std::string SharedLibraryFileName(const std::string& name) {
    constexpr std::string_view kDll = ".dll";
    // A name holding a path, or no longer than ".dll" itself, is returned unchanged.
    if (name.find('/') != std::string::npos || name.size() <= kDll.size())
        return name;
    const std::string_view ext = std::string_view(name).substr(name.size() - kDll.size());
    for (size_t i = 0; i < kDll.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(ext[i])) != kDll[i])
            return name;
    }
    // Example: "QmxSDK.DLL" drops its last four characters and becomes "libQmxSDK.so".
    return "lib" + name.substr(0, name.size() - kDll.size()) + ".so";
}

std::string ExecutableDirectory() {
    std::vector<char> buf(4096);
    for (;;) {
        // readlink writes no terminating NUL and fills the whole buffer when the path may be cut
        // short, so only a count below the size is taken as complete; otherwise the buffer
        // doubles.
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < buf.size()) {
            const std::string path(buf.data(), static_cast<size_t>(n));
            const size_t slash = path.rfind('/');
            // A program at "/prog" yields "/" rather than an empty directory.
            return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
        }
        buf.resize(buf.size() * 2);
    }
}

namespace {
std::string& LoadError() {
    static std::string reason;
    return reason;
}

// dlopen, keeping the dynamic linker's reason when it fails (added to a reason already kept).
void* Open(const std::string& file, bool addToReason) {
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        std::string& reason = LoadError();
        if (!addToReason)
            reason.clear();
        if (!reason.empty())
            reason += "; ";
        // dlerror can return null, so the file name stands in as the reason.
        reason += why ? why : file + ": cannot be loaded";
    }
    return handle;
}
} // namespace

void* LoadLibrary(const char* name) {
    LoadError().clear();
    if (name == nullptr || *name == '\0') {
        LoadError() = "no library name";
        return nullptr;
    }
    const std::string file = SharedLibraryFileName(name);
    if (file.find('/') != std::string::npos)
        return Open(file, false);
    const std::string dir = ExecutableDirectory();
    bool besideFailed = false;
    if (!dir.empty()) {
        const std::string beside = (dir == "/" ? dir : dir + "/") + file;
        // Only a file that exists beside the program is tried there, so a missing one adds no
        // reason.
        if (::access(beside.c_str(), F_OK) == 0) {
            if (void* handle = Open(beside, false))
                return handle;
            besideFailed = true;
        }
    }
    // A library beside the program that failed to load keeps its reason in front of the search's.
    return Open(file, besideFailed);
}

std::string LastLoadError() {
    return LoadError();
}

void* GetProcAddress(void* library, const char* name) {
    if (library == nullptr || name == nullptr)
        return nullptr;
    return ::dlsym(library, name);
}

void FreeLibrary(void* library) {
    if (library != nullptr)
        ::dlclose(library);
}

} // namespace platform
