// The main window's calls into the motion library. Each is skipped when the library, or the entry point,
// is missing, so that no call goes through a null variable.
#pragma once

#include <functional>

class QWidget;

namespace libcall {

// Binds the library; 1 when it was loaded, 0 when not.
int Bind();
// Tests choose what binding does (a recording fake, or a library that cannot be found); an empty
// function restores the real binding.
void SetBinder(std::function<int()> binder);

bool Loaded();
// Asks the library to load the installed devices; the result is not used.
void LoadDevices();
// Hands the document's device maps to the library: 0 motion, 1 digital I/O, 2 both.
void HandMapsOver(int which);
// Applies the whole document image to the boards; the library's status, 0 on success.
int ApplyImage();
// Shows the library's own message for its last failure, owned by `window`.
void ShowLastError(QWidget* window);

} // namespace libcall
