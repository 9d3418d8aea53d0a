// The run-time binding to the motion library "QmxSDK.DLL" (libQmxSDK.so here): one process-wide
// variable per entry point, filled by name from the table g_QmxFuncTable when the library is loaded.
// Every variable is null until then, and a name the library does not export stays null.
#pragma once

#include "devices/DevMap.h"
#include "document/ZelData.h"

#include <string>

// The window handle that qmxErrShowLast receives: the program passes the QWidget* of the window that
// reports the failure, and the library makes it the owner of its message box.
using QmxWindowHandle = void*;

// The entry points that the program calls, with their real signatures (status 0 means success).
using TqmxGnDeviceLoad = int (*)(int mode, int* count);
using TqmxAdvEnumMotDevices = int (*)(TMotDevMap* map);
using TqmxAdvEnumDioDevices = int (*)(TDioDevMap* map);
using TqmxAdvInitFromZelBuffer_MapOnly = int (*)(TZelData_V2* image, int which); // 0 motion, 1 DIO, 2 both
using TqmxAdvInitFromZelBuffer = int (*)(TZelData_V2* image);
using TqmxCfgSetMioProperty = int (*)(int axis, int property, int value);
using TqmxCfgSetManExtLimit = int (*)(int axis, int end, int alwaysOff, int reserved);
using TqmxAdvGetAxisCapability = int (*)(int axis, int capability, int* present);
using TqmxAdvErcReset = int (*)(int axis);
using TqmxAdvErcOut = int (*)(int axis, int on);
using TqmxErrShowLast = int (*)(QmxWindowHandle window);

// One row of the binding table: the exported name asked for and the variable that receives it.
struct TQmxFuncEntry {
    const char* pszName;
    void** ppfn;
};

inline constexpr int kQmxFuncRows = 336;
// Rows 0 to 335 in the order of binding, then a row of two nulls that ends the table.
extern const TQmxFuncEntry g_QmxFuncTable[kQmxFuncRows + 1];

// The loaded library; null until qmxLoadDll succeeds.
extern void* g_hQmxDll;

#define QMX_TYPED(name) extern T##name name;
#define QMX_UNTYPED(name) extern void* name;
#define QMX_SAME_NAME_AS(var, asked) extern void* var;
#define QMX_MISSPELT(var, asked) extern void* var;
#include "motionlib/QmxEntryList.h"

// The library's name as the program asks for it, and the file that name stands for on this system.
inline constexpr const char* kQmxLibraryName = "QmxSDK.DLL";
std::string qmxLibraryFileName();

// Loads "QmxSDK.DLL" (the program's own directory first, then the usual search) and walks the table.
// 1 when the library was loaded, 0 when it could not be (every variable is then left as it was).
int qmxLoadDll();
// The same with a library file chosen by the caller (a path is loaded as it stands).
int qmxLoadDllFrom(const char* fileName);
// Why the last load failed, in the dynamic linker's own words ("" before any load and after one that
// succeeded).
std::string qmxLoadFailureReason();
// Frees the library when one is held; the variables keep their values.
void qmxUnloadDll();
// Sets every variable of the table to null (for tests that bind one library after another).
void qmxClearEntryPoints();
