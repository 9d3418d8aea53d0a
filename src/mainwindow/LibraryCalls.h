// The main window's calls into the motion library that run in the background (at start-up, with New,
// Open and Convert). Each is skipped when the library, or the entry point, is missing, so that no call
// goes through a null variable.
#pragma once

#include <functional>

namespace libcall {

// Binds the library once per process (a binding already in place is kept): 1 when it is loaded, 0 when
// it could not be.
int Bind();
// Tests choose what binding does (a library that cannot be found, say); an empty function restores the
// real binding.
void SetBinder(std::function<int()> binder);

// Asks the library to load the installed devices; the result is not used.
void LoadDevices();
// Hands the document's device maps to the library: 0 motion, 1 digital I/O, 2 both; result not used.
void HandMapsOver(int which);

} // namespace libcall
