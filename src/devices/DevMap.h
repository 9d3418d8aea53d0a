// Device-map records: the motion and digital-I/O board lists at the start of the document image.
// The layouts are shared with the motion library and fixed to the byte.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kMaxDevices = 16;

#pragma pack(push, 8)
struct TMotDevItem {
    uint16_t wDevId;    // board model ID
    uint16_t wInstance; // number among the map's boards of the same model
    int16_t nSlot;      // slot of the tied installed board, -1 when none
    uint16_t nNumAxes;
    uint16_t nFirstAxis;
    uint8_t Reserved[6];
    uint64_t pSdkInfo; // the library's own value, pointer-sized, never interpreted
};

struct TMotDevMap {
    uint16_t nNumDevs;
    uint8_t Reserved[6];
    TMotDevItem Items[kMaxDevices];
};

struct TDioDevItem {
    uint16_t wDevId;
    uint16_t wInstance;
    int16_t nSlot;
    uint16_t nNumDi;
    uint16_t nFirstDi;
    uint16_t nNumDo;
    uint16_t nFirstDo;
    uint8_t Reserved1[2];
    uint32_t dwSdkInfo;
    uint8_t Reserved2[4];
    uint64_t pSdkInfo;
};

struct TDioDevMap {
    uint16_t nNumDevs;
    uint16_t nTotalDi;
    uint16_t nTotalDo;
    uint8_t Reserved[2];
    TDioDevItem Items[kMaxDevices];
};
#pragma pack(pop)

static_assert(sizeof(void*) == 8, "pSdkInfo is pointer-sized; the layout is the 64-bit one");

static_assert(offsetof(TMotDevItem, wDevId) == 0);
static_assert(offsetof(TMotDevItem, wInstance) == 2);
static_assert(offsetof(TMotDevItem, nSlot) == 4);
static_assert(offsetof(TMotDevItem, nNumAxes) == 6);
static_assert(offsetof(TMotDevItem, nFirstAxis) == 8);
static_assert(offsetof(TMotDevItem, Reserved) == 10);
static_assert(offsetof(TMotDevItem, pSdkInfo) == 16);
static_assert(sizeof(TMotDevItem) == 24);

static_assert(offsetof(TMotDevMap, nNumDevs) == 0);
static_assert(offsetof(TMotDevMap, Reserved) == 2);
static_assert(offsetof(TMotDevMap, Items) == 8);
static_assert(sizeof(TMotDevMap) == 392);

static_assert(offsetof(TDioDevItem, wDevId) == 0);
static_assert(offsetof(TDioDevItem, wInstance) == 2);
static_assert(offsetof(TDioDevItem, nSlot) == 4);
static_assert(offsetof(TDioDevItem, nNumDi) == 6);
static_assert(offsetof(TDioDevItem, nFirstDi) == 8);
static_assert(offsetof(TDioDevItem, nNumDo) == 10);
static_assert(offsetof(TDioDevItem, nFirstDo) == 12);
static_assert(offsetof(TDioDevItem, Reserved1) == 14);
static_assert(offsetof(TDioDevItem, dwSdkInfo) == 16);
static_assert(offsetof(TDioDevItem, Reserved2) == 20);
static_assert(offsetof(TDioDevItem, pSdkInfo) == 24);
static_assert(sizeof(TDioDevItem) == 32);

static_assert(offsetof(TDioDevMap, nNumDevs) == 0);
static_assert(offsetof(TDioDevMap, nTotalDi) == 2);
static_assert(offsetof(TDioDevMap, nTotalDo) == 4);
static_assert(offsetof(TDioDevMap, Reserved) == 6);
static_assert(offsetof(TDioDevMap, Items) == 8);
static_assert(sizeof(TDioDevMap) == 520);

// The number of records of a map that may be read: a damaged count above 16 counts as 16.
inline int UsableCount(uint16_t nNumDevs) {
    return nNumDevs > kMaxDevices ? kMaxDevices : nNumDevs;
}

// Operations on a map. A count above 16 (damaged file, odd installed list) is taken as 16 by all of them,
// so no record past the 16th is ever read or written. Axis records belong to global axis numbers, not to
// boards: only the motion append and renew touch them, and never past axis 63.

struct TZelData_V2;

// Number of defined axes: the sum of nNumAxes over the map's boards.
int GetNumDefinedAxes(const TMotDevMap& map);

// Replaces the map's boards by the installed ones: count, IDs, instances, counts, first axis or channels
// (as reported) and the library values; DIO totals are summed. nSlot and reserved bytes stay as they were.
void ResetWithInstalled(TMotDevMap& map, const TMotDevMap& installed);
void ResetWithInstalled(TDioDevMap& map, const TDioDevMap& installed);

// The motion renew: ResetWithInstalled on the image's motion map, then defaults for the axes that the
// larger count adds (old count .. new count - 1). A shrinking count touches no axis record.
void RenewWithInstalled(TZelData_V2& image, const TMotDevMap& installed);

// Slot of the first installed board with this ID and instance (negative slots included); -1 when none.
int GetSlotOfDevice(const TMotDevMap& installed, uint16_t id, uint16_t instance);
int GetSlotOfDevice(const TDioDevMap& installed, uint16_t id, uint16_t instance);

// Writes the looked-up slot into every listed board's nSlot (the page refresh; not an edit).
void UpdateSlots(TMotDevMap& map, const TMotDevMap& installed);
void UpdateSlots(TDioDevMap& map, const TDioDevMap& installed);

// Appends a board to the image's motion map with the next instance of its model and the next free axis
// numbers, and gives those axes their defaults. False, and nothing changed, when 16 boards are listed.
bool AddItem(TZelData_V2& image, uint16_t id, int nAxes);
// Appends a board to a DIO map and renumbers its channels. False, and nothing changed, at 16 boards.
bool AddItem(TDioDevMap& map, uint16_t id, int nDi, int nDo);

// Removes board d (whole records shift up), closes the gap in its model's instances and renumbers.
// False, and nothing changed, when d is not a listed row.
bool DeleteItem(TMotDevMap& map, int d);
bool DeleteItem(TDioDevMap& map, int d);

// Swaps board d with the one above (d-1) or below (d+1) and renumbers; instances are kept.
// False, and nothing changed, when there is no such pair.
bool MoveItemUp(TMotDevMap& map, int d);
bool MoveItemUp(TDioDevMap& map, int d);
bool MoveItemDown(TMotDevMap& map, int d);
bool MoveItemDown(TDioDevMap& map, int d);

// Numbers the axes in map order: each board's nFirstAxis is the sum of the axes before it.
void RenewAxisOrder(TMotDevMap& map);
// Numbers the channels in map order (nFirstDi, nFirstDo) and sets the totals nTotalDi, nTotalDo.
void UpdateDioIniChanInfo(TDioDevMap& map);
