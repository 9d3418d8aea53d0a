// Loading a shared library at run time: the program asks for a library by its plain file name
// ("QmxSDK.DLL") and for entry points by name; these calls do that with the dynamic linker.
#pragma once

#include <string>

namespace platform {

// The file name that a plain library name stands for on this system: "Name.DLL" (any case) becomes
// "libName.so"; any other name is returned unchanged.
std::string SharedLibraryFileName(const std::string& name);

// Loads a library; nullptr when it cannot be loaded. A name holding a '/' is taken as a path and loaded
// as it stands. A plain name is mapped with SharedLibraryFileName and looked for first in the directory
// of the running program, then by the dynamic linker's usual search.
void* LoadLibrary(const char* name);

// Why the last LoadLibrary call could not load its library, in the dynamic linker's own words ("" after a
// call that succeeded).
std::string LastLoadError();

// The address of an exported symbol; nullptr when the library does not export that name.
void* GetProcAddress(void* library, const char* name);

// Releases a library loaded by LoadLibrary; a null handle is ignored.
void FreeLibrary(void* library);

// The directory of the running program ("" when it cannot be found).
std::string ExecutableDirectory();

} // namespace platform
