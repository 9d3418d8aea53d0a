// Widget tests never load a library file on their own. The main window's binding leaves the library as
// the test set it up (the recording fake, the stand-in library loaded on purpose, or none at all) and
// reports nothing; a test of the load failure makes the binding fail (libcall::SetBinder), and a test
// that wants the real binding restores it with libcall::SetBinder({}).
#include "mainwindow/LibraryCalls.h"

namespace {
const bool g_noLibraryFile = [] {
    libcall::SetBinder([] { return 1; });
    return true;
}();
} // namespace
