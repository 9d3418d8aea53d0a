// What every widget test process gets before its first test, so that no test depends on the machine or
// on another test:
// - The main window's binding loads no library file on its own. It leaves the library as the test set it
//   up (the recording fake, the stand-in library loaded on purpose, or none at all) and reports nothing;
//   a test of the load failure makes the binding fail (libcall::SetBinder), and a test that wants the
//   real binding restores it with libcall::SetBinder({}).
// - The program directory, where the main window reads and writes "ZelBuilder.cfg", is a private
//   folder of the process, removed at its end, not the folder the test programs are built into.
#include <QTemporaryDir>

#include "mainwindow/LibraryCalls.h"
#include "platform/Platform.h"

namespace {
struct TestDefaults {
    TestDefaults() {
        libcall::SetBinder([] { return 1; });
        platform::SetProgramDirectoryOverride(programDir.path());
    }
    QTemporaryDir programDir;
};
const TestDefaults g_testDefaults;
} // namespace
