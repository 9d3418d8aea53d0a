// libQmxSDK.so: a stand-in for the maker's motion library that simulates a machine with boards.
// C linkage. The map and image layouts are the program's own (DevMap.h, ZelData.h), fixed to the byte.
//
// Every entry point returns a status: qmOK (0) on success, else one of the qmERR_ codes below, and a
// failure keeps the last error (code and text) that qmxErrShowLast shows.
#pragma once

#include "devices/DevMap.h"
#include "document/ZelData.h"

#if defined(QMXSDK_BUILD)
#define QMXSDK_API __attribute__((visibility("default")))
#else
#define QMXSDK_API
#endif

// Status codes.
enum {
    qmOK = 0,
    qmERR_INVALID_AXIS = 101,     // axis number outside the defined axes
    qmERR_INVALID_PROPERTY = 102, // property code that the boards do not know
    qmERR_INVALID_VALUE = 103,    // value outside the property's or field's range
    qmERR_INVALID_ARGUMENT = 104, // null pointer, bad selector or capability id
    qmERR_NOT_CAPABLE = 105,      // the axis's board lacks the function asked for
    qmERR_NOT_INSTALLED = 201,    // a map names a board that is not installed, or the axis's board is absent
    qmERR_INVALID_MAP = 202,      // a device map that cannot be applied (counts, limits)
    qmERR_DEVICE_LOAD = 301,      // the installed-board list could not be read
    qmERR_NOT_SUPPORTED = 900,    // an entry point that this library does not provide
    qmERR_INTERNAL = 999,         // the library ran out of memory or failed in itself
};

// Property codes of qmxCfgSetMioProperty; a logic takes 0 (normal open) or 1 (normal close).
enum {
    qmALM_LOGIC = 0,
    qmDR_LOGIC = 3,
    qmEL_LOGIC = 4,
    qmERC_LOGIC = 6,
    qmEZ_LOGIC = 8,
    qmINP_LOGIC = 10,
    qmLTC_LOGIC = 11,
    qmORG_LOGIC = 13,
    qmSD_LOGIC = 15,
    qmSTA_TRG = 19,     // STA signal type: 0 level (low), 1 edge (falling)
    qmCLR_SIGTYPE = 22, // CLR signal type 0 to 3
    qmERC_ONTIME = 24,  // ERC on-time 0 to 6
    qmSVON_LOGIC = 25,
};

// Capability ids of qmxAdvGetAxisCapability.
enum {
    qmCAP_CCW_CW_OUTMODE = 0, // command-pulse output modes 6 and 7 (CCW & CW)
    qmCAP_MAN_EXT_LIMIT = 1,  // switching an end limit always off (qmxCfgSetManExtLimit)
};

#ifdef __cplusplus
extern "C" {
#endif

// Reads the installed boards (QMXSDK_SIM_BOARDS, else the built-in machine); *count, when given,
// receives the number of boards. `mode` is not used.
QMXSDK_API int qmxGnDeviceLoad(int mode, int* count);
// Fill a map with the installed boards, in slot order.
QMXSDK_API int qmxAdvEnumMotDevices(TMotDevMap* map);
QMXSDK_API int qmxAdvEnumDioDevices(TDioDevMap* map);
// Takes the device maps of the image: which 0 motion, 1 digital I/O, 2 both.
QMXSDK_API int qmxAdvInitFromZelBuffer_MapOnly(TZelData_V2* image, int which);
// Validates the whole image, then applies it (maps, axis settings, logic, general options).
QMXSDK_API int qmxAdvInitFromZelBuffer(TZelData_V2* image);
QMXSDK_API int qmxCfgSetMioProperty(int axis, int property, int value);
// end 0 the minus limit, 1 the plus limit; alwaysOff 0 or 1; reserved 0 or 1.
QMXSDK_API int qmxCfgSetManExtLimit(int axis, int end, int alwaysOff, int reserved);
// *present := 1 when the axis's board has the capability, else 0.
QMXSDK_API int qmxAdvGetAxisCapability(int axis, int capability, int* present);
QMXSDK_API int qmxAdvErcReset(int axis);
QMXSDK_API int qmxAdvErcOut(int axis, int on);
// Shows the text of the last failure in a message box owned by `window` (a QWidget*, may be null), or
// writes it to stderr when the process runs no QApplication.
QMXSDK_API int qmxErrShowLast(void* window);

// Simulator controls for tests.
// Forgets every state (applied maps and settings, journal, forced statuses, last error, recorded texts,
// record mode) and reads the installed boards again; returns what qmxGnDeviceLoad would.
QMXSDK_API int qmxSimReset(void);
// The call journal, one line per entry-point call: "name(arguments) -> status". Copies at most size - 1
// characters and a terminating zero into buffer (when given) and returns the full length.
QMXSDK_API int qmxSimGetJournal(char* buffer, int size);
// Empties the journal and the recorded error texts.
QMXSDK_API void qmxSimClearJournal(void);
// The next call of the named entry point does nothing but fail with `status` (0 cancels a pending one).
QMXSDK_API void qmxSimForceStatus(const char* entryPoint, int status);
// on 1: qmxErrShowLast records its text instead of showing it; 0 shows again.
QMXSDK_API void qmxSimRecordErrShow(int on);
// The texts recorded by qmxErrShowLast, one per line; same buffer rules as qmxSimGetJournal.
QMXSDK_API int qmxSimGetShownErrors(char* buffer, int size);
// The value that the boards hold for a property of qmxCfgSetMioProperty on an axis.
QMXSDK_API int qmxSimGetMioProperty(int axis, int property, int* value);

#ifdef __cplusplus
}
#endif
