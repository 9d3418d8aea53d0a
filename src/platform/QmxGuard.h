// Calls into the motion library never go through a null entry point. A command the user asked for
// checks its entry points first; when one is missing it shows the load-failure box and does nothing.
#pragma once

#include "motionlib/QmxBinding.h"

class QWidget;

namespace platform {

// Shows "Fail to load QMXSDK Library(libQmxSDK.so)!" ("File Error", stop icon) owned by `owner`: the file
// the program looks for, and on a line below why the last load failed (none when the library was loaded
// but lacks an entry point).
void ShowQmxLoadFailure(QWidget* owner);

// True when the library is loaded and every given entry point is bound; otherwise shows the box.
template <class... Entry> bool RequireQmx(QWidget* owner, Entry... entries) {
    if (g_hQmxDll != nullptr && (... && (entries != nullptr)))
        return true;
    ShowQmxLoadFailure(owner);
    return false;
}

} // namespace platform
