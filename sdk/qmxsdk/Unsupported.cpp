// The entry points that the program binds but never calls: each answers "not supported".
#include "Simulator.h"
#include "qmxsdk.h"

// Entry points listed as typed are not defined here, so this file defines only the untyped and
// misspelt entries of the list.
#define QMX_TYPED(name)
// Each untyped entry becomes a C-linkage function without arguments that passes its own name to
// NotSupported and returns that status.
#define QMX_UNTYPED(name)                                                                                    \
    extern "C" QMXSDK_API int name() {                                                                       \
        return qmxsim::NotSupported(#name);                                                                  \
    }
// An entry that keeps the name it is asked by gets nothing here.
#define QMX_SAME_NAME_AS(var, asked)
// A misspelt entry is defined under `var`, the spelling the list gives, and journals that name
// rather than `asked`.
#define QMX_MISSPELT(var, asked)                                                                             \
    extern "C" QMXSDK_API int var() {                                                                        \
        return qmxsim::NotSupported(#var);                                                                   \
    }
#include "motionlib/QmxEntryList.h"
