// The entry points that the program calls, and the simulator controls for tests. Every entry point runs
// under one lock, answers a status forced for it if there is one, journals the call and, on failure,
// keeps the last error. No function here calls an exported name: the program's own variables carry
// the same names, so the library only ever calls its internal functions.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Machine.h"
#include "Simulator.h"
#include "qmxsdk.h"

namespace qmxsim {

namespace {

// 16 boards of 8 axes gives 128, the most axes the installed boards can have. s.axes therefore
// covers every axis reachable through them.
constexpr int kMaxAxesPerBoard = 8;
constexpr int kMaxSimAxes = kMaxBoardsPerKind * kMaxAxesPerBoard;
constexpr int kNumProperties = 26;
// Once the journal reaches this many lines, each new line drops the oldest.
constexpr size_t kMaxJournalLines = 10000;
// Limits in milliseconds for the image's AscInterval.
constexpr int kMinAscInterval = 1;
constexpr int kMaxAscInterval = 60000;

// The signal properties that the boards take one at a time, with the range of their values.
struct Property {
    int code;
    const char* name;
    int max;    // values 0 to max
    int mioBit; // bit of MioFlags applied from the image; -1 for a whole field
};
constexpr Property kProperties[] = {
    {qmALM_LOGIC, "ALM logic", 1, mio::AlmLogic},        {qmDR_LOGIC, "DR logic", 1, mio::DrLogic},
    {qmEL_LOGIC, "EL logic", 1, mio::ElLogic},           {qmERC_LOGIC, "ERC logic", 1, mio::ErcLogic},
    {qmEZ_LOGIC, "EZ logic", 1, mio::EzLogic},           {qmINP_LOGIC, "INP logic", 1, mio::InpLogic},
    {qmLTC_LOGIC, "LTC logic", 1, mio::LtcLogic},        {qmORG_LOGIC, "ORG logic", 1, mio::OrgLogic},
    {qmSD_LOGIC, "SD logic", 1, mio::SdLogic},           {qmSTA_TRG, "STA signal type", 1, mio::StaSigType},
    {qmCLR_SIGTYPE, "CLR signal type", 3, -1},           {qmERC_ONTIME, "ERC on-time", 6, -1},
    {qmSVON_LOGIC, "servo-on logic", 1, mio::SvonLogic},
};

// Returns null for a code not in kProperties. SetMioProperty and qmxSimGetMioProperty both reject
// such codes before they index prop.
const Property* FindProperty(int code) {
    for (const Property& p : kProperties) {
        if (p.code == code)
            return &p;
    }
    return nullptr;
}

// Settings of one axis. prop is indexed by property code, extLimitOff holds the always-off
// switches set by SetManExtLimit or taken from an image, and ercOut is the ERC output state, 0 or
// 1.
struct AxisState {
    int prop[kNumProperties];
    int extLimitOff[2]; // minus, plus
    int ercOut;
};

// Everything the entry points share, reached only under g_lock. Once motMapTaken is set,
// ResolveAxis follows motMap instead of the installed boards.
struct State {
    bool loaded = false;
    Machine machine;
    bool motMapTaken = false;
    TMotDevMap motMap{};
    bool dioMapTaken = false;
    TDioDevMap dioMap{};
    std::unique_ptr<TZelData_V2> applied; // the last image applied whole
    AxisState axes[kMaxSimAxes];
    int lastCode = qmOK;
    std::string lastText = "No error has occurred.";
    std::deque<std::string> journal;
    std::map<std::string, int> forced;
    bool recordShow = false;
    std::vector<std::string> shown;

    // Axes start at their power-up values, so a fresh State and qmxSimReset both begin with an ERC
    // on-time of 6.
    State() { ResetAxes(); }
    void ResetAxes() {
        for (AxisState& a : axes) {
            a = AxisState{};
            a.prop[qmERC_ONTIME] = 6; // the boards power up with the longest ERC pulse
        }
    }
};

// Recursive, so a thread that already holds the lock can take it again without blocking itself.
std::recursive_mutex g_lock;

State& Sim() {
    // A function-local static, built on first use.
    static State state;
    return state;
}

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Text longer than 511 characters is cut to fit the buffer.
std::string Format(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Records the status and text shown later by qmxErrShowLast, and returns the code so callers can
// return Fail(...) directly.
int Fail(State& s, int code, std::string text) {
    s.lastCode = code;
    s.lastText = std::move(text);
    return code;
}

void Journal(State& s, std::string line) {
    if (s.journal.size() >= kMaxJournalLines)
        s.journal.pop_front();
    s.journal.push_back(std::move(line));
}

// The journal shows only whether a pointer was null, so its lines never depend on addresses.
const char* Ptr(const void* p) {
    return p != nullptr ? "ptr" : "null";
}

// Runs one entry point: a forced status first, else the body; then the journal line.
template <class Body> int Run(const char* entry, const std::string& args, Body&& body) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    State& s = Sim();
    int status = qmOK;
    try {
        // A forced status is used once: it is erased here, so only the next call of that entry
        // fails. The body does not run, so no other state changes. A forced 7 on qmxAdvErcOut
        // journals "qmxAdvErcOut(3, 1) -> 7".
        const auto forced = s.forced.find(entry);
        if (forced != s.forced.end()) {
            status = forced->second;
            s.forced.erase(forced);
            Fail(s, status, Format("%s failed (simulated failure, status %d)", entry, status));
        } else {
            status = body(s);
        }
        Journal(s, std::string(entry) + "(" + args + ") -> " + std::to_string(status));
    } catch (...) {
        status = Fail(s, qmERR_INTERNAL, Format("%s failed: the library ran out of memory", entry));
    }
    return status;
}

// Reads the installed boards: the file named by QMXSDK_SIM_BOARDS, else the built-in machine.
int LoadBoards(State& s) {
    // Clearing first means a failed read leaves no boards and loaded false, so EnsureLoaded tries
    // again on the next call.
    s.loaded = false;
    s.machine = Machine{};
    const char* path = std::getenv("QMXSDK_SIM_BOARDS");
    // An unset or empty QMXSDK_SIM_BOARDS selects the built-in machine.
    if (path == nullptr || *path == '\0') {
        s.machine = DefaultMachine();
        s.loaded = true;
        return qmOK;
    }
    std::string boards;
    bool truncated = false;
    if (!ReadBoardsFile(path, boards, &truncated)) {
        const std::string text = Format("Cannot read the boards file %s", path);
        // Every enumeration tries the file again; the standard error hears of it once per process.
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            std::fprintf(stderr, "qmxsdk: %s\n", text.c_str());
        return Fail(s, qmERR_DEVICE_LOAD, text);
    }
    // Problems with the file are gathered first and then written to stderr in a single write.
    std::ostringstream errors;
    if (truncated)
        errors << "qmxsdk: " << path << ": only the first " << kMaxBoardsFileBytes / 1024
               << " KiB are read\n";
    std::istringstream in(boards);
    s.machine = ParseBoards(in, path, errors);
    const std::string report = errors.str();
    std::fwrite(report.data(), 1, report.size(), stderr);
    s.loaded = true;
    return qmOK;
}

// Boards are loaded on the first call that needs them, unless qmxGnDeviceLoad or qmxSimReset has
// loaded them already.
int EnsureLoaded(State& s) {
    return s.loaded ? qmOK : LoadBoards(s);
}

// Boards are matched by model ID and instance, the pair the device maps carry.
const Board* FindInstalled(const std::vector<Board>& boards, uint16_t id, uint16_t instance) {
    for (const Board& b : boards) {
        if (b.id == id && b.instance == instance)
            return &b;
    }
    return nullptr;
}

// The library's own values for a board, distinct for every installed board.
uint64_t SdkPointer(const Board& b) {
    // The kind goes in bit 20 and the slot in bits 12 to 15, so two boards of one kind differ only
    // if their slots differ. A dio board in slot 2 gives 0x00007F5A44102000.
    return 0x00007F5A44000000ull | (static_cast<uint64_t>(b.kind == Kind::Dio) << 20) |
           (static_cast<uint64_t>(b.slot) << 12);
}
uint32_t SdkWord(const Board& b) {
    // Slot in bits 16 and up, model ID in the low 16 bits; VARN-PM704 in slot 2 gives 0x5102D704.
    return 0x51000000u | (static_cast<uint32_t>(b.slot) << 16) | b.id;
}

// The board that serves a global axis: from the motion map the library was given, else from the
// installed boards in slot order.
struct AxisRef {
    const Board* board;
    const Model* model;
};

// Each device owns nNumAxes axes counted on from first. With the built-in machine and no map, axis
// 5 passes the 4 axes of VARN-QX804 and is axis 1 of VARN-QX808. A negative axis never matches and
// ends in one of the failures below.
int ResolveAxis(State& s, int axis, AxisRef& ref) {
    if (int status = EnsureLoaded(s))
        return status;
    long first = 0;
    if (s.motMapTaken) {
        const int n = UsableCount(s.motMap.nNumDevs);
        for (int d = 0; d < n; ++d) {
            const TMotDevItem& item = s.motMap.Items[d];
            if (axis >= first && axis < first + item.nNumAxes) {
                const long local = axis - first;
                // A map taken by qmxAdvInitFromZelBuffer_MapOnly is not checked against the
                // installed boards, so each axis is checked against its board when it is resolved.
                const Board* b = FindInstalled(s.machine.motion, item.wDevId, item.wInstance);
                if (b == nullptr)
                    return Fail(s, qmERR_NOT_INSTALLED,
                                Format("Axis %d belongs to %s instance %u, which is not installed", axis,
                                       ModelName(item.wDevId).c_str(), item.wInstance));
                if (local >= b->axes)
                    return Fail(s, qmERR_NOT_INSTALLED,
                                Format("Axis %d is axis %ld of %s instance %u, which has only %d axes", axis,
                                       local, ModelName(item.wDevId).c_str(), item.wInstance, b->axes));
                // Keeps the index into s.axes within its kMaxSimAxes entries, since a taken map
                // may define more axes than that.
                if (axis >= kMaxSimAxes)
                    return Fail(
                        s, qmERR_INVALID_AXIS,
                        Format("Axis %d is beyond the %d axes the boards can serve", axis, kMaxSimAxes));
                ref = {b, FindModel(b->id)};
                return qmOK;
            }
            first += item.nNumAxes;
        }
    } else {
        // Without a map, axes follow the installed motion boards in slot order.
        for (const Board& b : s.machine.motion) {
            if (axis >= first && axis < first + b.axes) {
                ref = {&b, FindModel(b.id)};
                return qmOK;
            }
            first += b.axes;
        }
    }
    // Axis -1 is the program's "no axis": a page asks for it when no axis is selected.
    if (axis == -1 && first == 0)
        return Fail(s, qmERR_INVALID_AXIS, "No axis is selected: the motion device map defines no axes.");
    if (axis == -1)
        return Fail(s, qmERR_INVALID_AXIS,
                    Format("No axis is selected: the motion device map defines axes 0 to %ld.", first - 1));
    // first is the total number of axes seen, so 0 means nothing defines an axis.
    if (first == 0)
        return Fail(s, qmERR_INVALID_AXIS, Format("Axis %d is out of range: no axes are defined", axis));
    return Fail(s, qmERR_INVALID_AXIS, Format("Axis %d is out of range (0 to %ld)", axis, first - 1));
}

// Builds the whole map in a local and copies it out only on success, so *map is untouched when
// loading fails. nFirstAxis is the running total: 0 and 4 for the built-in machine.
int EnumMotDevices(State& s, TMotDevMap* map) {
    if (map == nullptr)
        return Fail(s, qmERR_INVALID_ARGUMENT, "qmxAdvEnumMotDevices: the map pointer is null");
    if (int status = EnsureLoaded(s))
        return status;
    TMotDevMap m{};
    int first = 0;
    for (const Board& b : s.machine.motion) {
        TMotDevItem& item = m.Items[m.nNumDevs++];
        item.wDevId = b.id;
        item.wInstance = b.instance;
        item.nSlot = static_cast<int16_t>(b.slot);
        item.nNumAxes = static_cast<uint16_t>(b.axes);
        item.nFirstAxis = static_cast<uint16_t>(first);
        item.pSdkInfo = SdkPointer(b);
        first += b.axes;
    }
    *map = m;
    return qmOK;
}

// Inputs and outputs are numbered on from the running totals. For the built-in machine, VARN-PM704
// gets inputs and outputs from 0, and VARN-PM702 gets inputs from 32 and outputs from 32; the
// totals are 32 and 96.
int EnumDioDevices(State& s, TDioDevMap* map) {
    if (map == nullptr)
        return Fail(s, qmERR_INVALID_ARGUMENT, "qmxAdvEnumDioDevices: the map pointer is null");
    if (int status = EnsureLoaded(s))
        return status;
    TDioDevMap m{};
    for (const Board& b : s.machine.dio) {
        TDioDevItem& item = m.Items[m.nNumDevs++];
        item.wDevId = b.id;
        item.wInstance = b.instance;
        item.nSlot = static_cast<int16_t>(b.slot);
        item.nNumDi = static_cast<uint16_t>(b.di);
        item.nFirstDi = m.nTotalDi;
        item.nNumDo = static_cast<uint16_t>(b.dout);
        item.nFirstDo = m.nTotalDo;
        item.dwSdkInfo = SdkWord(b);
        item.pSdkInfo = SdkPointer(b);
        m.nTotalDi = static_cast<uint16_t>(m.nTotalDi + b.di);
        m.nTotalDo = static_cast<uint16_t>(m.nTotalDo + b.dout);
    }
    *map = m;
    return qmOK;
}

// which selects 0 motion, 1 digital I/O, or 2 both. Every count is checked before either map is
// copied, so a refused call changes neither map. Nothing else in the image is read or applied.
int TakeMaps(State& s, const TZelData_V2* image, int which) {
    if (image == nullptr)
        return Fail(s, qmERR_INVALID_ARGUMENT, "qmxAdvInitFromZelBuffer_MapOnly: the image pointer is null");
    if (which < 0 || which > 2)
        return Fail(s, qmERR_INVALID_ARGUMENT,
                    Format("Map selector %d is not known (0 motion, 1 digital I/O, 2 both)", which));
    if (which != 1 && image->MotDevMap.nNumDevs > kMaxDevices)
        return Fail(
            s, qmERR_INVALID_MAP,
            Format("Motion device map: %u devices (at most %d)", image->MotDevMap.nNumDevs, kMaxDevices));
    if (which != 0 && image->DioDevMap.nNumDevs > kMaxDevices)
        return Fail(s, qmERR_INVALID_MAP,
                    Format("Digital-I/O device map: %u devices (at most %d)", image->DioDevMap.nNumDevs,
                           kMaxDevices));
    if (which != 1) {
        s.motMap = image->MotDevMap;
        s.motMapTaken = true;
    }
    if (which != 0) {
        s.dioMap = image->DioDevMap;
        s.dioMapTaken = true;
    }
    return qmOK;
}

// True when a text field holds its terminating zero within its room.
template <size_t N> bool Terminated(const char (&text)[N]) {
    // Searches the whole array, so a field filled with no zero is refused.
    return std::memchr(text, '\0', N) != nullptr;
}

// Both bounds are inclusive.
int CheckRange(State& s, int axis, const char* field, long value, long lo, long hi) {
    if (value >= lo && value <= hi)
        return qmOK;
    return Fail(s, qmERR_INVALID_VALUE,
                Format("Axis %d: %s %ld is out of range (%ld to %ld)", axis, field, value, lo, hi));
}

// Checks run in a fixed order and the first failure is the one reported. The text fields come
// first, then the ranges.
int ValidateAxis(State& s, int a, const TZelAxisData& x, const Model* model) {
    if (!Terminated(x.Name))
        return Fail(s, qmERR_INVALID_VALUE, Format("Axis %d: Name is not terminated within its 31 bytes", a));
    if (!Terminated(x.DistUnit))
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("Axis %d: DistUnit is not terminated within its 31 bytes", a));
    if (!Terminated(x.SpeedUnit))
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("Axis %d: SpeedUnit is not terminated within its 31 bytes", a));
    const long outMode = GetBits(x.OutMode, 0, 4);
    int status = qmOK;
    // Short-circuit evaluation stops at the first range that fails, and status keeps that failure.
    if ((status = CheckRange(s, a, "OutMode", outMode, 0, 9)) ||
        (status = CheckRange(s, a, "InMode", GetBits(x.InWord, inword::InMode, 4), 0, 4)) ||
        (status = CheckRange(s, a, "StpMode", GetBits(x.MioFlags, mio::StpMode, 2), 0, 2)) ||
        (status = CheckRange(s, a, "ClrCntr", x.ClrCntr, 0, 15)) ||
        (status = CheckRange(s, a, "ClrSigType", x.ClrSigType, 0, 3)) ||
        (status = CheckRange(s, a, "ErcOnTime", x.ErcOnTime, 0, 6)) ||
        (status = CheckRange(s, a, "HomeMode", x.HomeMode, 0, 12)) ||
        (status = CheckRange(s, a, "HomePosClrMode", x.HomePosClrMode, 0, 2)) ||
        (status = CheckRange(s, a, "HomeVMode", x.HomeVMode, 0, 2)) ||
        (status = CheckRange(s, a, "VMode", x.VMode, 0, 2)))
        return status;
    static constexpr int kCmpWidths[] = {0, 1, 10, 20, 100, 300, 600, 1000};
    if (std::find(std::begin(kCmpWidths), std::end(kCmpWidths), x.CmpPwidth) == std::end(kCmpWidths))
        return Fail(
            s, qmERR_INVALID_VALUE,
            Format("Axis %d: CmpPwidth %d is not one of 0, 1, 10, 20, 100, 300, 600, 1000", a, x.CmpPwidth));
    // OutMode 6 and 7 need capability 0 (ccwCwOutMode) on the axis's model.
    if ((outMode == 6 || outMode == 7) && model != nullptr && !model->ccwCwOutMode)
        return Fail(
            s, qmERR_NOT_CAPABLE,
            Format("Axis %d: OutMode %ld (CCW & CW) is not supported by %s", a, outMode, model->name));
    return qmOK;
}

// Checks the whole image before InitFromImage changes anything. The order is: every motion device
// against the installed boards, the axis total, the digital-I/O devices and channel totals, each
// mapped axis record, and last the general options.
int ValidateImage(State& s, const TZelData_V2& img) {
    if (int status = EnsureLoaded(s))
        return status;

    const TMotDevMap& mm = img.MotDevMap;
    if (mm.nNumDevs > kMaxDevices)
        return Fail(s, qmERR_INVALID_MAP,
                    Format("Motion device map: %u devices (at most %d)", mm.nNumDevs, kMaxDevices));
    long axes = 0;
    for (int d = 0; d < mm.nNumDevs; ++d) {
        const TMotDevItem& item = mm.Items[d];
        const Board* b = FindInstalled(s.machine.motion, item.wDevId, item.wInstance);
        if (b == nullptr)
            return Fail(s, qmERR_NOT_INSTALLED,
                        Format("Motion device map, device %d: %s instance %u is not installed", d,
                               ModelName(item.wDevId).c_str(), item.wInstance));
        if (item.nNumAxes != b->axes)
            return Fail(
                s, qmERR_INVALID_MAP,
                Format("Motion device map, device %d (%s instance %u): %u axes, the installed board has %d",
                       d, ModelName(item.wDevId).c_str(), item.wInstance, item.nNumAxes, b->axes));
        axes += item.nNumAxes;
    }
    if (axes > kNumAxisRecords)
        return Fail(s, qmERR_INVALID_MAP,
                    Format("Motion device map: %ld axes defined (at most %d)", axes, kNumAxisRecords));

    const TDioDevMap& dm = img.DioDevMap;
    if (dm.nNumDevs > kMaxDevices)
        return Fail(s, qmERR_INVALID_MAP,
                    Format("Digital-I/O device map: %u devices (at most %d)", dm.nNumDevs, kMaxDevices));
    long di = 0, dout = 0;
    for (int d = 0; d < dm.nNumDevs; ++d) {
        const TDioDevItem& item = dm.Items[d];
        const Board* b = FindInstalled(s.machine.dio, item.wDevId, item.wInstance);
        if (b == nullptr)
            return Fail(s, qmERR_NOT_INSTALLED,
                        Format("Digital-I/O device map, device %d: %s instance %u is not installed", d,
                               ModelName(item.wDevId).c_str(), item.wInstance));
        if (item.nNumDi != b->di || item.nNumDo != b->dout)
            return Fail(
                s, qmERR_INVALID_MAP,
                Format("Digital-I/O device map, device %d (%s instance %u): %u inputs and %u outputs, the "
                       "installed board has %d and %d",
                       d, ModelName(item.wDevId).c_str(), item.wInstance, item.nNumDi, item.nNumDo, b->di,
                       b->dout));
        di += item.nNumDi;
        dout += item.nNumDo;
    }
    if (di > kMaxDioChannels || dout > kMaxDioChannels)
        return Fail(s, qmERR_INVALID_MAP,
                    Format("Digital-I/O device map: %ld inputs and %ld outputs (at most %d each)", di, dout,
                           kMaxDioChannels));

    // Axis records are numbered across the devices in map order. The axis total was checked first,
    // so this walk covers at most kNumAxisRecords records.
    long axis = 0;
    for (int d = 0; d < mm.nNumDevs; ++d) {
        const Model* model = FindModel(mm.Items[d].wDevId);
        for (int i = 0; i < mm.Items[d].nNumAxes; ++i, ++axis) {
            if (int status = ValidateAxis(s, static_cast<int>(axis), img.AxisData[axis], model))
                return status;
        }
    }

    if (img.AscEnable != 0 && img.AscEnable != 1)
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("General options: AscEnable %d is not 0 or 1", img.AscEnable));
    if (img.AscInterval < kMinAscInterval || img.AscInterval > kMaxAscInterval)
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("General options: AscInterval %d is out of range (%d to %d ms)", img.AscInterval,
                           kMinAscInterval, kMaxAscInterval));
    if (img.ShowError != 0 && img.ShowError != 1)
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("General options: ShowError %d is not 0 or 1", img.ShowError));
    if (img.DlogLevel < 0 || img.DlogLevel > 4)
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("General options: DlogLevel %d is out of range (0 to 4)", img.DlogLevel));
    if (!Terminated(img.DlogFile))
        return Fail(s, qmERR_INVALID_VALUE,
                    "General options: DlogFile is not terminated within its 662 bytes");
    return qmOK;
}

int InitFromImage(State& s, const TZelData_V2* image) {
    if (image == nullptr)
        return Fail(s, qmERR_INVALID_ARGUMENT, "qmxAdvInitFromZelBuffer: the image pointer is null");
    if (int status = ValidateImage(s, *image))
        return status;
    // The copy is made before any state changes, so a failed allocation leaves the earlier image
    // and settings in place.
    auto copy = std::make_unique<TZelData_V2>(*image);
    s.motMap = image->MotDevMap;
    s.motMapTaken = true;
    s.dioMap = image->DioDevMap;
    s.dioMapTaken = true;
    // Axes not covered by the new image go back to their power-up values.
    s.ResetAxes();
    int axis = 0;
    for (int d = 0; d < image->MotDevMap.nNumDevs; ++d) {
        const Model* model = FindModel(image->MotDevMap.Items[d].wDevId);
        for (int i = 0; i < image->MotDevMap.Items[d].nNumAxes; ++i, ++axis) {
            const TZelAxisData& x = image->AxisData[axis];
            AxisState& a = s.axes[axis];
            for (const Property& p : kProperties) {
                if (p.mioBit >= 0)
                    a.prop[p.code] = static_cast<int>(GetBits(x.MioFlags, p.mioBit, 1));
            }
            a.prop[qmCLR_SIGTYPE] = x.ClrSigType;
            a.prop[qmERC_ONTIME] = x.ErcOnTime;
            // Only models with capability 1 take the end-limit switches from the image; for others
            // both stay 0.
            const bool manual = model != nullptr && model->manExtLimit;
            a.extLimitOff[0] = manual && GetBits(x.ExtFlags, ext::ElnOff, 2) != 0;
            a.extLimitOff[1] = manual && GetBits(x.ExtFlags, ext::ElpOff, 2) != 0;
        }
    }
    s.applied = std::move(copy);
    return qmOK;
}

// The axis is resolved first, so a bad axis is reported ahead of an unknown property code.
int SetMioProperty(State& s, int axis, int code, int value) {
    AxisRef ref{};
    if (int status = ResolveAxis(s, axis, ref))
        return status;
    const Property* p = FindProperty(code);
    if (p == nullptr)
        return Fail(s, qmERR_INVALID_PROPERTY,
                    Format("Axis %d: property code %d is not supported", axis, code));
    if (value < 0 || value > p->max)
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("Axis %d: %s (property %d) value %d is out of range (0 to %d)", axis, p->name,
                           code, value, p->max));
    // ResolveAxis has already kept axis below kMaxSimAxes.
    s.axes[axis].prop[code] = value;
    return qmOK;
}

// Checks run in order: axis, end, switch, fourth argument, then capability 1. Each argument must
// be 0 or 1.
int SetManExtLimit(State& s, int axis, int end, int alwaysOff, int reserved) {
    AxisRef ref{};
    if (int status = ResolveAxis(s, axis, ref))
        return status;
    if (end != 0 && end != 1)
        return Fail(s, qmERR_INVALID_ARGUMENT,
                    Format("Axis %d: end limit %d is not 0 (minus) or 1 (plus)", axis, end));
    if (alwaysOff != 0 && alwaysOff != 1)
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("Axis %d: always-off switch %d is not 0 or 1", axis, alwaysOff));
    if (reserved != 0 && reserved != 1)
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("Axis %d: fourth argument %d is not 0 or 1", axis, reserved));
    if (ref.model == nullptr || !ref.model->manExtLimit)
        return Fail(s, qmERR_NOT_CAPABLE,
                    Format("Axis %d: %s cannot switch an end limit off (no capability 1)", axis,
                           ModelName(ref.board->id).c_str()));
    s.axes[axis].extLimitOff[end] = alwaysOff;
    return qmOK;
}

// *present is set to 0 as soon as the pointer is known to be usable, so every later failure leaves
// it 0. The capability code is checked before the axis.
int GetAxisCapability(State& s, int axis, int capability, int* present) {
    if (present == nullptr)
        return Fail(s, qmERR_INVALID_ARGUMENT, "qmxAdvGetAxisCapability: the result pointer is null");
    *present = 0;
    if (capability != qmCAP_CCW_CW_OUTMODE && capability != qmCAP_MAN_EXT_LIMIT)
        return Fail(s, qmERR_INVALID_ARGUMENT, Format("Capability %d is not known (0 or 1)", capability));
    AxisRef ref{};
    if (int status = ResolveAxis(s, axis, ref))
        return status;
    const bool has = ref.model != nullptr &&
                     (capability == qmCAP_CCW_CW_OUTMODE ? ref.model->ccwCwOutMode : ref.model->manExtLimit);
    *present = has ? 1 : 0;
    return qmOK;
}

int ErcReset(State& s, int axis) {
    AxisRef ref{};
    if (int status = ResolveAxis(s, axis, ref))
        return status;
    s.axes[axis].ercOut = 0;
    return qmOK;
}

int ErcOut(State& s, int axis, int on) {
    AxisRef ref{};
    if (int status = ResolveAxis(s, axis, ref))
        return status;
    if (on != 0 && on != 1)
        return Fail(s, qmERR_INVALID_VALUE,
                    Format("Axis %d: ERC output %d is not 0 (off) or 1 (on)", axis, on));
    s.axes[axis].ercOut = on;
    return qmOK;
}

// At most size - 1 characters and a NUL are written, but the full length is always returned, so a
// caller can see when the text was cut. "abc\n" with size 3 writes "ab" and returns 4. A null
// buffer or a size of 0 or less only reports the length.
int CopyOut(const std::string& text, char* buffer, int size) {
    if (buffer != nullptr && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(std::min<size_t>(text.size(), 0x7FFFFFFF));
}

// Each line is followed by '\n'; no lines give an empty string.
template <class Lines> std::string JoinLines(const Lines& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + '\n';
    return out;
}

} // namespace

// Goes through Run, so an unsupported entry point is journaled with empty arguments and can also
// be forced.
int NotSupported(const char* entryPoint) {
    return Run(entryPoint, "", [&](State& s) {
        return Fail(s, qmERR_NOT_SUPPORTED,
                    Format("%s is not supported by the simulated motion library", entryPoint));
    });
}

} // namespace qmxsim

using namespace qmxsim;

extern "C" {

// Always reloads, whatever mode is. count is written even when loading fails, and is then 0
// because LoadBoards cleared the machine. For the built-in machine it is 4.
QMXSDK_API int qmxGnDeviceLoad(int mode, int* count) {
    return Run("qmxGnDeviceLoad", Format("%d, %s", mode, Ptr(count)), [&](State& s) {
        const int status = LoadBoards(s);
        if (count != nullptr)
            *count = static_cast<int>(s.machine.motion.size() + s.machine.dio.size());
        return status;
    });
}

QMXSDK_API int qmxAdvEnumMotDevices(TMotDevMap* map) {
    return Run("qmxAdvEnumMotDevices", Ptr(map), [&](State& s) { return EnumMotDevices(s, map); });
}

QMXSDK_API int qmxAdvEnumDioDevices(TDioDevMap* map) {
    return Run("qmxAdvEnumDioDevices", Ptr(map), [&](State& s) { return EnumDioDevices(s, map); });
}

// Only the maps are taken; the rest of the image is ignored.
QMXSDK_API int qmxAdvInitFromZelBuffer_MapOnly(TZelData_V2* image, int which) {
    return Run("qmxAdvInitFromZelBuffer_MapOnly", Format("%s, %d", Ptr(image), which),
               [&](State& s) { return TakeMaps(s, image, which); });
}

// Validates the whole image and then applies it; on any failure nothing changes.
QMXSDK_API int qmxAdvInitFromZelBuffer(TZelData_V2* image) {
    return Run("qmxAdvInitFromZelBuffer", Ptr(image), [&](State& s) { return InitFromImage(s, image); });
}

QMXSDK_API int qmxCfgSetMioProperty(int axis, int property, int value) {
    return Run("qmxCfgSetMioProperty", Format("%d, %d, %d", axis, property, value),
               [&](State& s) { return SetMioProperty(s, axis, property, value); });
}

QMXSDK_API int qmxCfgSetManExtLimit(int axis, int end, int alwaysOff, int reserved) {
    return Run("qmxCfgSetManExtLimit", Format("%d, %d, %d, %d", axis, end, alwaysOff, reserved),
               [&](State& s) { return SetManExtLimit(s, axis, end, alwaysOff, reserved); });
}

QMXSDK_API int qmxAdvGetAxisCapability(int axis, int capability, int* present) {
    return Run("qmxAdvGetAxisCapability", Format("%d, %d, %s", axis, capability, Ptr(present)),
               [&](State& s) { return GetAxisCapability(s, axis, capability, present); });
}

QMXSDK_API int qmxAdvErcReset(int axis) {
    return Run("qmxAdvErcReset", Format("%d", axis), [&](State& s) { return ErcReset(s, axis); });
}

QMXSDK_API int qmxAdvErcOut(int axis, int on) {
    return Run("qmxAdvErcOut", Format("%d, %d", axis, on), [&](State& s) { return ErcOut(s, axis, on); });
}

// With recording on, the text is kept for qmxSimGetShownErrors instead of being shown.
QMXSDK_API int qmxErrShowLast(void* window) {
    std::string text;
    bool show = false;
    const int status = Run("qmxErrShowLast", window != nullptr ? "window" : "null", [&](State& s) {
        text = s.lastText;
        if (s.recordShow)
            s.shown.push_back(text);
        else
            show = true;
        return qmOK;
    });
    // Shown outside the lock: the box runs an event loop, and the program may call in again meanwhile.
    if (show && !ShowErrorBox(window, text))
        std::fprintf(stderr, "Motion Library Error: %s\n", text.c_str());
    return status;
}

// Does not go through Run, so it is never journaled and cannot be forced. It clears everything,
// then reloads the boards, so a changed QMXSDK_SIM_BOARDS takes effect here.
QMXSDK_API int qmxSimReset(void) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    State& s = Sim();
    s.motMapTaken = s.dioMapTaken = false;
    s.motMap = TMotDevMap{};
    s.dioMap = TDioDevMap{};
    s.applied.reset();
    s.ResetAxes();
    s.lastCode = qmOK;
    s.lastText = "No error has occurred.";
    s.journal.clear();
    s.forced.clear();
    s.recordShow = false;
    s.shown.clear();
    return LoadBoards(s);
}

// Returns the journal's full length; see CopyOut for how the text is cut.
QMXSDK_API int qmxSimGetJournal(char* buffer, int size) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    return CopyOut(JoinLines(Sim().journal), buffer, size);
}

// Clears the recorded shown errors as well as the journal.
QMXSDK_API void qmxSimClearJournal(void) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    Sim().journal.clear();
    Sim().shown.clear();
}

// qmOK cancels a pending forced status; any other status replaces one for that entry and is used
// by its next call.
QMXSDK_API void qmxSimForceStatus(const char* entryPoint, int status) {
    if (entryPoint == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    if (status == qmOK)
        Sim().forced.erase(entryPoint);
    else
        Sim().forced[entryPoint] = status;
}

QMXSDK_API void qmxSimRecordErrShow(int on) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    Sim().recordShow = on != 0;
}

// Returns the recorded texts, one per line, in the order they were shown.
QMXSDK_API int qmxSimGetShownErrors(char* buffer, int size) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    return CopyOut(JoinLines(Sim().shown), buffer, size);
}

// Reads a property without going through Run: no journal line, no effect on the last error, and
// the axis is checked only against kMaxSimAxes, not against the boards or a map.
QMXSDK_API int qmxSimGetMioProperty(int axis, int property, int* value) {
    std::lock_guard<std::recursive_mutex> lock(g_lock);
    if (value == nullptr || axis < 0 || axis >= kMaxSimAxes || FindProperty(property) == nullptr)
        return qmERR_INVALID_ARGUMENT;
    *value = Sim().axes[axis].prop[property];
    return qmOK;
}

} // extern "C"
