/*
 * The fakes are free functions that the constructor plugs into the binding's entry-point
 * variables. Each one reaches the single live FakeQmx through g_fake and calls Record, which
 * appends the call text and picks the status to return. An exact-text rule set by FailWhen wins
 * first, then the entry point's queue from FailNext, and otherwise the status is 0. The destructor
 * nulls every variable and the library handle again.
 */
#include "FakeQmx.h"

#include <cassert>
#include <cstring>

namespace {

// The one live fake. The free-function fakes carry no state of their own, so they reach it here.
// Set by the constructor, cleared by the destructor.
FakeQmx* g_fake = nullptr;
// Only its address is used, as a non-null library handle.
int g_handleDummy = 0;

// Formats the arguments like a call: {3,0} gives "(3,0)" and an empty list gives "()".
std::string Args(std::initializer_list<int> values) {
    std::string s = "(";
    bool first = true;
    for (int v : values) {
        if (!first)
            s += ',';
        s += std::to_string(v);
        first = false;
    }
    return s + ")";
}

void KeepImage(const TZelData_V2* image) {
    if (!image)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(image);
    // Copies the image's bytes as they are at the moment of the call, so later changes by the
    // caller do not show in lastImage.
    g_fake->lastImage.assign(p, p + sizeof *image);
}

int FakeGnDeviceLoad(int mode, int* count) {
    // count is set to 0 before the status is known, so it is zeroed even when the call is made to
    // fail.
    if (count)
        *count = 0;
    return g_fake->Record("qmxGnDeviceLoad", "qmxGnDeviceLoad" + Args({mode}));
}
int FakeEnumMot(TMotDevMap* map) {
    const int rc = g_fake->Record("qmxAdvEnumMotDevices", "qmxAdvEnumMotDevices");
    // The map is written only on status 0, so a failed call leaves the caller's map as it was.
    if (rc == 0 && map)
        *map = g_fake->installedMot;
    return rc;
}
int FakeEnumDio(TDioDevMap* map) {
    const int rc = g_fake->Record("qmxAdvEnumDioDevices", "qmxAdvEnumDioDevices");
    if (rc == 0 && map)
        *map = g_fake->installedDio;
    return rc;
}
int FakeInitMapOnly(TZelData_V2* image, int which) {
    KeepImage(image);
    return g_fake->Record("qmxAdvInitFromZelBuffer_MapOnly", "qmxAdvInitFromZelBuffer_MapOnly" + Args({which}));
}
int FakeInit(TZelData_V2* image) {
    KeepImage(image);
    return g_fake->Record("qmxAdvInitFromZelBuffer", "qmxAdvInitFromZelBuffer");
}
int FakeSetMio(int axis, int property, int value) {
    return g_fake->Record("qmxCfgSetMioProperty", "qmxCfgSetMioProperty" + Args({axis, property, value}));
}
int FakeSetManExtLimit(int axis, int end, int alwaysOff, int reserved) {
    return g_fake->Record("qmxCfgSetManExtLimit", "qmxCfgSetManExtLimit" + Args({axis, end, alwaysOff, reserved}));
}
int FakeGetCapability(int axis, int capability, int* present) {
    const int rc = g_fake->Record("qmxAdvGetAxisCapability", "qmxAdvGetAxisCapability" + Args({axis, capability}));
    if (present) {
        const auto it = g_fake->capability.find({axis, capability});
        *present = it == g_fake->capability.end() ? 1 : it->second;
    }
    return rc;
}
int FakeErcReset(int axis) { return g_fake->Record("qmxAdvErcReset", "qmxAdvErcReset" + Args({axis})); }
int FakeErcOut(int axis, int on) { return g_fake->Record("qmxAdvErcOut", "qmxAdvErcOut" + Args({axis, on})); }
int FakeErrShowLast(QmxWindowHandle window) {
    g_fake->errShownWith.push_back(window);
    return g_fake->Record("qmxErrShowLast", "qmxErrShowLast");
}

} // namespace

FakeQmx::FakeQmx() {
    assert(!g_fake && "one FakeQmx at a time");
    g_fake = this;
    // Clears every entry point first, so any entry point not assigned below stays null.
    qmxClearEntryPoints();
    g_hQmxDll = &g_handleDummy;
    qmxGnDeviceLoad = &FakeGnDeviceLoad;
    qmxAdvEnumMotDevices = &FakeEnumMot;
    qmxAdvEnumDioDevices = &FakeEnumDio;
    qmxAdvInitFromZelBuffer_MapOnly = &FakeInitMapOnly;
    qmxAdvInitFromZelBuffer = &FakeInit;
    qmxCfgSetMioProperty = &FakeSetMio;
    qmxCfgSetManExtLimit = &FakeSetManExtLimit;
    qmxAdvGetAxisCapability = &FakeGetCapability;
    qmxAdvErcReset = &FakeErcReset;
    qmxAdvErcOut = &FakeErcOut;
    qmxErrShowLast = &FakeErrShowLast;
}

FakeQmx::~FakeQmx() {
    Unload();
    g_fake = nullptr;
}

void FakeQmx::Unload() {
    qmxClearEntryPoints();
    g_hQmxDll = nullptr;
}

std::vector<std::string> FakeQmx::Calls(const std::string& entry) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.compare(0, entry.size(), entry) == 0 && (c.size() == entry.size() || c[entry.size()] == '('))
            out.push_back(c);
    return out;
}

void FakeQmx::FailNext(const std::string& entry, int status, int times) {
    auto& q = pending_[entry];
    // Appends `times` copies behind any statuses already queued.
    q.insert(q.end(), static_cast<std::size_t>(times), status);
}

void FakeQmx::FailWhen(const std::string& callText, int status) { failWhen_[callText] = status; }

int FakeQmx::Record(const std::string& entry, const std::string& text) {
    calls.push_back(text);
    // An exact-text match never runs out, and it leaves the entry point's queue untouched for that
    // call.
    if (auto it = failWhen_.find(text); it != failWhen_.end())
        return it->second;
    if (auto it = pending_.find(entry); it != pending_.end() && !it->second.empty()) {
        const int rc = it->second.front();
        // Each queued status is used once, in the order it was queued.
        it->second.erase(it->second.begin());
        return rc;
    }
    return 0;
}
