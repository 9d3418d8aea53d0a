// The platform's library loader: name mapping, program directory, failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Library.h"

namespace {

// Only a trailing ".dll", in any case, becomes lib<stem>.so, and the stem keeps its case. A name
// with a folder part, a bare ".dll" with no stem, or no .dll suffix is returned unchanged.
TEST(Library, WindowsLibraryNamesMapToSharedObjects) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"QmxSDK.DLL", "libQmxSDK.so"}, {"qmxsdk.dll", "libqmxsdk.so"},   {"QmxSDK.Dll", "libQmxSDK.so"},
        {"libm.so.6", "libm.so.6"},     {"./QmxSDK.DLL", "./QmxSDK.DLL"}, {".dll", ".dll"},
        {"QmxSDK", "QmxSDK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SharedLibraryFileName(c.name), c.file) << c.name;
}

TEST(Library, ProgramDirectoryIsTheFolderOfTheRunningProgram) {
    // The expected folder is the parent of /proc/self/exe, resolved to its canonical path.
    EXPECT_EQ(std::filesystem::path(platform::ExecutableDirectory()),
              std::filesystem::canonical("/proc/self/exe").parent_path());
}

TEST(Library, LoadsByPathAndResolvesNames) {
    // QMX_FIXTURE_ALL is a path supplied by the build to a fixture that exports qmxGnDeviceLoad.
    void* lib = platform::LoadLibrary(QMX_FIXTURE_ALL);
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(platform::GetProcAddress(lib, "qmxGnDeviceLoad"), nullptr);
    // An unknown symbol gives null rather than an error.
    EXPECT_EQ(platform::GetProcAddress(lib, "noSuchEntryPoint"), nullptr);
    platform::FreeLibrary(lib);
}

TEST(Library, FailuresGiveNull) {
    EXPECT_EQ(platform::LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(platform::LoadLibrary(""), nullptr);
    EXPECT_EQ(platform::LoadLibrary("NoSuchLibrary.DLL"), nullptr);
    EXPECT_EQ(platform::LoadLibrary("/nonexistent-folder/libNoSuch.so"), nullptr);
    // LastLoadError holds the dynamic linker's message for the most recent failure.
    EXPECT_EQ(platform::LastLoadError(),
              "/nonexistent-folder/libNoSuch.so: cannot open shared object file: No such file or directory");
    // A later failure replaces the message, and a .dll name is reported by the mapped file it was
    // looked for as.
    EXPECT_EQ(platform::LoadLibrary("NoSuchLibrary.DLL"), nullptr);
    EXPECT_NE(platform::LastLoadError().find("libNoSuchLibrary.so"), std::string::npos)
        << platform::LastLoadError();
    // Null handles are accepted by both GetProcAddress and FreeLibrary.
    EXPECT_EQ(platform::GetProcAddress(nullptr, "qmxGnDeviceLoad"), nullptr);
    platform::FreeLibrary(nullptr);
}

} // namespace
