// Device-map records: the motion and digital-I/O board lists at the start of the document image.
// The layouts are shared with the motion library and fixed to the byte.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kMaxDevices = 16;

#pragma pack(push, 8)
struct TMotDevItem {
    uint16_t wDevId;     // board model ID
    uint16_t wInstance;  // number among the map's boards of the same model
    int16_t nSlot;       // slot of the tied installed board, -1 when none
    uint16_t nNumAxes;
    uint16_t nFirstAxis;
    uint8_t Reserved[6];
    uint64_t pSdkInfo;   // the library's own value, pointer-sized, never interpreted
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
inline int UsableCount(uint16_t nNumDevs) { return nNumDevs > kMaxDevices ? kMaxDevices : nNumDevs; }
