// A recording stand-in for the motion library's eleven called entry points, for tests that must not
// load a library file. It installs itself into the binding's variables and records every call as text.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "motionlib/QmxBinding.h"

class FakeQmx {
public:
    FakeQmx();   // installs the fakes and marks the library as loaded
    ~FakeQmx();  // every variable back to null, library not loaded
    FakeQmx(const FakeQmx&) = delete;
    FakeQmx& operator=(const FakeQmx&) = delete;

    // Every call in order, e.g. "qmxCfgSetMioProperty(2,4,1)", "qmxAdvInitFromZelBuffer_MapOnly(2)",
    // "qmxAdvInitFromZelBuffer", "qmxErrShowLast", "qmxAdvEnumMotDevices", "qmxAdvErcOut(3,0)".
    std::vector<std::string> calls;
    // The calls of one entry point.
    std::vector<std::string> Calls(const std::string& entry) const;

    // The next `times` calls of `entry` return `status` (0 is success).
    void FailNext(const std::string& entry, int status, int times = 1);
    // Every call whose recorded text equals `callText` returns `status`.
    void FailWhen(const std::string& callText, int status);

    // What the enumerations report (status 0 unless made to fail).
    TMotDevMap installedMot{};
    TDioDevMap installedDio{};
    // (axis, capability) -> the value written to the out parameter; absent pairs answer 1.
    std::map<std::pair<int, int>, int> capability;
    // The window handles qmxErrShowLast received.
    std::vector<void*> errShownWith;
    // The image handed to the last qmxAdvInitFromZelBuffer or _MapOnly call, as it was at the call.
    std::vector<unsigned char> lastImage;

    // Simulates a missing library: every variable null and no library handle.
    static void Unload();

    // Used by the installed fakes.
    int Record(const std::string& entry, const std::string& text);

private:
    std::map<std::string, std::vector<int>> pending_;
    std::map<std::string, int> failWhen_;
};
