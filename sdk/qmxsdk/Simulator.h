// What the entry-point files of the library share; nothing here is exported.
#pragma once

#include <string>

namespace qmxsim {

// The answer of every entry point that the library does not provide: journals the call, sets the last
// error and returns qmERR_NOT_SUPPORTED (or a status forced for that entry point).
int NotSupported(const char* entryPoint);

// Shows `text` in a modal message box owned by `window` (a QWidget*, may be null) when the process runs
// a QApplication; false when it does not, and nothing was shown.
bool ShowErrorBox(void* window, const std::string& text);

} // namespace qmxsim
