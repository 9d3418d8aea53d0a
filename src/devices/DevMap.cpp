/*
 * Edits the motion and digital-I/O device maps, which are fixed arrays with a count. Adding a
 * board appends it with the next instance number for its ID; deleting one shifts the later items
 * down and closes the instance gap; moving one swaps neighbours. After each change the derived
 * first-axis or first-channel numbers are recomputed in list order. Motion changes also initialise
 * the document's axis records for newly defined axis numbers. Slots are looked up in the installed
 * map by ID and instance.
 */
#include "devices/DevMap.h"

#include <algorithm>
#include <utility>

#include "document/ZelData.h"

namespace {

void Renumber(TMotDevMap& map) {
    RenewAxisOrder(map);
}
void Renumber(TDioDevMap& map) {
    UpdateDioIniChanInfo(map);
}

// Defaults for the axes from..to-1 that have a record; numbers past 63 name no record and are skipped.
void InitAxes(TZelData_V2& image, int64_t from, int64_t to) {
    // For example, from 60 to 70 initialises records 60 to 63, and a negative from starts at 0.
    const int64_t end = std::min<int64_t>(to, kNumAxisRecords);
    for (int64_t a = std::max<int64_t>(from, 0); a < end; ++a)
        InitZleAxisData(image, static_cast<int>(a));
}

// Counts the earlier items with the same ID, so instances run from 0: for items QX804, QX801,
// QX804, a third QX804 gets instance 2.
template <class Map> uint16_t NextInstance(const Map& map, int n, uint16_t id) {
    uint16_t instance = 0;
    for (int i = 0; i < n; ++i)
        if (map.Items[i].wDevId == id)
            ++instance;
    return instance;
}

// A board matches only on both ID and instance; -1 means the installed map has no such board.
template <class Map> int SlotOf(const Map& installed, uint16_t id, uint16_t instance) {
    const int n = UsableCount(installed.nNumDevs);
    for (int i = 0; i < n; ++i) {
        const auto& item = installed.Items[i];
        if (item.wDevId == id && item.wInstance == instance)
            return item.nSlot;
    }
    return -1;
}

template <class Map> void WriteSlots(Map& map, const Map& installed) {
    const int n = UsableCount(map.nNumDevs);
    for (int d = 0; d < n; ++d) {
        auto& item = map.Items[d];
        item.nSlot = static_cast<int16_t>(SlotOf(installed, item.wDevId, item.wInstance));
    }
}

// An index outside the listed boards returns false and leaves the map as it was.
template <class Map> bool Delete(Map& map, int d) {
    const int n = UsableCount(map.nNumDevs);
    if (d < 0 || d >= n)
        return false;
    const uint16_t id = map.Items[d].wDevId;
    const uint16_t inst = map.Items[d].wInstance;
    for (int i = d; i < n - 1; ++i)
        map.Items[i] = map.Items[i + 1];
    map.nNumDevs = static_cast<uint16_t>(n - 1);
    // Keeps each ID's instances contiguous: deleting instance 1 of QX804 instances 0, 1 and 2
    // leaves instances 0 and 1.
    for (int i = 0; i < n - 1; ++i) {
        auto& item = map.Items[i];
        if (item.wDevId == id && item.wInstance > inst)
            --item.wInstance;
    }
    Renumber(map);
    return true;
}

// Swaps boards d and d+1 when both are listed.
template <class Map> bool SwapWithNext(Map& map, int d) {
    // The index d needs a listed successor, so both the last index and any negative index are
    // rejected.
    if (d < 0 || d >= UsableCount(map.nNumDevs) - 1)
        return false;
    std::swap(map.Items[d], map.Items[d + 1]);
    Renumber(map);
    return true;
}

} // namespace

int GetNumDefinedAxes(const TMotDevMap& map) {
    int sum = 0;
    for (int d = 0; d < UsableCount(map.nNumDevs); ++d)
        sum += map.Items[d].nNumAxes;
    return sum;
}

// Only these five fields are copied; other fields of the destination items, such as nSlot, keep
// their values.
void ResetWithInstalled(TMotDevMap& map, const TMotDevMap& installed) {
    const int n = UsableCount(installed.nNumDevs);
    map.nNumDevs = static_cast<uint16_t>(n);
    for (int i = 0; i < n; ++i) {
        const TMotDevItem& src = installed.Items[i];
        TMotDevItem& dst = map.Items[i];
        dst.wDevId = src.wDevId;
        dst.wInstance = src.wInstance;
        dst.nNumAxes = src.nNumAxes;
        dst.nFirstAxis = src.nFirstAxis;
        dst.pSdkInfo = src.pSdkInfo;
    }
}

void ResetWithInstalled(TDioDevMap& map, const TDioDevMap& installed) {
    const int n = UsableCount(installed.nNumDevs);
    map.nNumDevs = static_cast<uint16_t>(n);
    map.nTotalDi = 0;
    map.nTotalDo = 0;
    for (int i = 0; i < n; ++i) {
        const TDioDevItem& src = installed.Items[i];
        TDioDevItem& dst = map.Items[i];
        dst.wDevId = src.wDevId;
        dst.wInstance = src.wInstance;
        dst.nNumDi = src.nNumDi;
        dst.nFirstDi = src.nFirstDi;
        dst.nNumDo = src.nNumDo;
        dst.nFirstDo = src.nFirstDo;
        dst.dwSdkInfo = src.dwSdkInfo;
        dst.pSdkInfo = src.pSdkInfo;
        map.nTotalDi = static_cast<uint16_t>(map.nTotalDi + src.nNumDi);
        map.nTotalDo = static_cast<uint16_t>(map.nTotalDo + src.nNumDo);
    }
}

// Records are initialised only for axis numbers that the new map adds. Going from 4 to 12 axes
// initialises records 4 to 11, while a shrink leaves all records untouched.
void RenewWithInstalled(TZelData_V2& image, const TMotDevMap& installed) {
    const int oldAxes = GetNumDefinedAxes(image.MotDevMap);
    ResetWithInstalled(image.MotDevMap, installed);
    const int newAxes = GetNumDefinedAxes(image.MotDevMap);
    if (newAxes > oldAxes)
        InitAxes(image, oldAxes, newAxes);
}

int GetSlotOfDevice(const TMotDevMap& installed, uint16_t id, uint16_t instance) {
    return SlotOf(installed, id, instance);
}
int GetSlotOfDevice(const TDioDevMap& installed, uint16_t id, uint16_t instance) {
    return SlotOf(installed, id, instance);
}

void UpdateSlots(TMotDevMap& map, const TMotDevMap& installed) {
    WriteSlots(map, installed);
}
void UpdateSlots(TDioDevMap& map, const TDioDevMap& installed) {
    WriteSlots(map, installed);
}

bool AddItem(TZelData_V2& image, uint16_t id, int nAxes) {
    TMotDevMap& map = image.MotDevMap;
    const int n = map.nNumDevs;
    if (n >= kMaxDevices)
        return false;
    // The new board's axes follow all defined axes. Adding 8 axes after 4 gives nFirstAxis 4 and
    // initialises records 4 to 11; the int64 sum keeps first plus nAxes from overflowing int.
    const int first = GetNumDefinedAxes(map);
    TMotDevItem& item = map.Items[n];
    item.wDevId = id;
    item.wInstance = NextInstance(map, n, id);
    item.nNumAxes = static_cast<uint16_t>(nAxes);
    item.nFirstAxis = static_cast<uint16_t>(first);
    map.nNumDevs = static_cast<uint16_t>(n + 1);
    InitAxes(image, first, int64_t{first} + nAxes);
    return true;
}

bool AddItem(TDioDevMap& map, uint16_t id, int nDi, int nDo) {
    const int n = map.nNumDevs;
    if (n >= kMaxDevices)
        return false;
    TDioDevItem& item = map.Items[n];
    item.wDevId = id;
    item.wInstance = NextInstance(map, n, id);
    item.nNumDi = static_cast<uint16_t>(nDi);
    item.nNumDo = static_cast<uint16_t>(nDo);
    map.nNumDevs = static_cast<uint16_t>(n + 1);
    // This also sets the new item's first channels and recomputes both totals.
    UpdateDioIniChanInfo(map);
    return true;
}

bool DeleteItem(TMotDevMap& map, int d) {
    return Delete(map, d);
}
bool DeleteItem(TDioDevMap& map, int d) {
    return Delete(map, d);
}

bool MoveItemUp(TMotDevMap& map, int d) {
    // Moving item d up swaps items d-1 and d, so d = 0 returns false.
    return d >= 1 && SwapWithNext(map, d - 1);
}
bool MoveItemUp(TDioDevMap& map, int d) {
    return d >= 1 && SwapWithNext(map, d - 1);
}
bool MoveItemDown(TMotDevMap& map, int d) {
    return SwapWithNext(map, d);
}
bool MoveItemDown(TDioDevMap& map, int d) {
    return SwapWithNext(map, d);
}

// Each nFirstAxis is a running sum in list order: boards with 4, 8 and 2 axes start at 0, 4 and
// 12.
void RenewAxisOrder(TMotDevMap& map) {
    int sum = 0;
    for (int d = 0; d < UsableCount(map.nNumDevs); ++d) {
        map.Items[d].nFirstAxis = static_cast<uint16_t>(sum);
        sum += map.Items[d].nNumAxes;
    }
}

void UpdateDioIniChanInfo(TDioDevMap& map) {
    uint16_t di = 0;
    uint16_t dout = 0;
    for (int d = 0; d < UsableCount(map.nNumDevs); ++d) {
        TDioDevItem& item = map.Items[d];
        item.nFirstDi = di;
        item.nFirstDo = dout;
        di = static_cast<uint16_t>(di + item.nNumDi);
        dout = static_cast<uint16_t>(dout + item.nNumDo);
    }
    map.nTotalDi = di;
    map.nTotalDo = dout;
}
