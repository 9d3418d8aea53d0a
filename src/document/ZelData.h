// The document image: one fixed-layout record shared byte for byte with the .zel2 file and the motion
// library. Every field sits at the offset the library expects; the asserts below prove it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "devices/DevMap.h"

static_assert(std::endian::native == std::endian::little, "the document image is little-endian");

inline constexpr int kNumAxisRecords = 64;
inline constexpr int kMaxDioChannels = 512;

struct TZelAxisData {
    char Name[31];
    char DistUnit[31];
    char SpeedUnit[31];
    uint8_t Gap05D[3];
    uint32_t MioFlags;
    int16_t ClrCntr;
    int16_t ClrSigType;
    int32_t CmpPwidth;
    int16_t ErcOnTime;
    uint8_t Gap06E[2];
    double InOutRatio;
    double UnitDist;
    double UnitSpeed;
    double MaxSpeed;
    uint32_t OutMode;  // bits 0-3 output mode
    uint32_t InWord;   // bits 0-3 InMode, bits 4-5 InInverse, bit 6 EncFilter
    int16_t SlEnable;
    uint8_t Gap09A[6];
    double SlNegVal;
    double SlPosVal;
    int16_t Aux1;
    int16_t Aux2;
    uint8_t Gap0B4[4];
    double Aux3;
    double Aux4;
    int32_t Aux5;
    uint8_t Gap0CC[4];
    double Aux6;
    uint32_t IntMask;
    uint32_t ExtFlags;
    int32_t HomeMode;
    int32_t EzCount;
    double EscDist;
    double HomeOffset;
    int32_t HomeVMode;
    uint8_t Gap0FC[4];
    double HomeVel;
    double HomeAcc;
    double HomeDec;
    double HomeRevVel;
    int32_t VMode;
    uint8_t Gap124[4];
    double VelIni;
    double Vel;
    double Acc;
    double Dec;
    int32_t HomePosClrMode;
    uint8_t Reserved[1020];
};

struct TZelData_V2 {
    TMotDevMap MotDevMap;
    TDioDevMap DioDevMap;
    uint32_t dwDiLogic[16];
    uint32_t dwDoLogic[16];
    TZelAxisData AxisData[kNumAxisRecords];
    int32_t AscEnable;
    int32_t AscInterval;
    int32_t ShowError;
    int16_t DlogLevel;
    char DlogFile[662];
    uint8_t Tail[4];  // alignment bytes, carried unchanged
};

#define ZEL_AT(T, m, off) static_assert(offsetof(T, m) == (off), #T "::" #m " is off")
ZEL_AT(TZelAxisData, Name, 0x000);
ZEL_AT(TZelAxisData, DistUnit, 0x01F);
ZEL_AT(TZelAxisData, SpeedUnit, 0x03E);
ZEL_AT(TZelAxisData, Gap05D, 0x05D);
ZEL_AT(TZelAxisData, MioFlags, 0x060);
ZEL_AT(TZelAxisData, ClrCntr, 0x064);
ZEL_AT(TZelAxisData, ClrSigType, 0x066);
ZEL_AT(TZelAxisData, CmpPwidth, 0x068);
ZEL_AT(TZelAxisData, ErcOnTime, 0x06C);
ZEL_AT(TZelAxisData, Gap06E, 0x06E);
ZEL_AT(TZelAxisData, InOutRatio, 0x070);
ZEL_AT(TZelAxisData, UnitDist, 0x078);
ZEL_AT(TZelAxisData, UnitSpeed, 0x080);
ZEL_AT(TZelAxisData, MaxSpeed, 0x088);
ZEL_AT(TZelAxisData, OutMode, 0x090);
ZEL_AT(TZelAxisData, InWord, 0x094);
ZEL_AT(TZelAxisData, SlEnable, 0x098);
ZEL_AT(TZelAxisData, Gap09A, 0x09A);
ZEL_AT(TZelAxisData, SlNegVal, 0x0A0);
ZEL_AT(TZelAxisData, SlPosVal, 0x0A8);
ZEL_AT(TZelAxisData, Aux1, 0x0B0);
ZEL_AT(TZelAxisData, Aux2, 0x0B2);
ZEL_AT(TZelAxisData, Gap0B4, 0x0B4);
ZEL_AT(TZelAxisData, Aux3, 0x0B8);
ZEL_AT(TZelAxisData, Aux4, 0x0C0);
ZEL_AT(TZelAxisData, Aux5, 0x0C8);
ZEL_AT(TZelAxisData, Gap0CC, 0x0CC);
ZEL_AT(TZelAxisData, Aux6, 0x0D0);
ZEL_AT(TZelAxisData, IntMask, 0x0D8);
ZEL_AT(TZelAxisData, ExtFlags, 0x0DC);
ZEL_AT(TZelAxisData, HomeMode, 0x0E0);
ZEL_AT(TZelAxisData, EzCount, 0x0E4);
ZEL_AT(TZelAxisData, EscDist, 0x0E8);
ZEL_AT(TZelAxisData, HomeOffset, 0x0F0);
ZEL_AT(TZelAxisData, HomeVMode, 0x0F8);
ZEL_AT(TZelAxisData, Gap0FC, 0x0FC);
ZEL_AT(TZelAxisData, HomeVel, 0x100);
ZEL_AT(TZelAxisData, HomeAcc, 0x108);
ZEL_AT(TZelAxisData, HomeDec, 0x110);
ZEL_AT(TZelAxisData, HomeRevVel, 0x118);
ZEL_AT(TZelAxisData, VMode, 0x120);
ZEL_AT(TZelAxisData, Gap124, 0x124);
ZEL_AT(TZelAxisData, VelIni, 0x128);
ZEL_AT(TZelAxisData, Vel, 0x130);
ZEL_AT(TZelAxisData, Acc, 0x138);
ZEL_AT(TZelAxisData, Dec, 0x140);
ZEL_AT(TZelAxisData, HomePosClrMode, 0x148);
ZEL_AT(TZelAxisData, Reserved, 0x14C);
static_assert(sizeof(TZelAxisData) == 1352);

ZEL_AT(TZelData_V2, MotDevMap, 0x00000);
ZEL_AT(TZelData_V2, DioDevMap, 0x00188);
ZEL_AT(TZelData_V2, dwDiLogic, 0x00390);
ZEL_AT(TZelData_V2, dwDoLogic, 0x003D0);
ZEL_AT(TZelData_V2, AxisData, 0x00410);
ZEL_AT(TZelData_V2, AscEnable, 0x15610);
ZEL_AT(TZelData_V2, AscInterval, 0x15614);
ZEL_AT(TZelData_V2, ShowError, 0x15618);
ZEL_AT(TZelData_V2, DlogLevel, 0x1561C);
ZEL_AT(TZelData_V2, DlogFile, 0x1561E);
ZEL_AT(TZelData_V2, Tail, 0x158B4);
static_assert(sizeof(TZelData_V2) == 88248);
#undef ZEL_AT

// Bit fields inside 32-bit words are read and written only through these two helpers.
constexpr uint32_t GetBits(uint32_t word, int pos, int n) {
    return (word >> pos) & ((n >= 32) ? 0xFFFFFFFFu : ((1u << n) - 1u));
}
constexpr void SetBits(uint32_t& word, int pos, int n, uint32_t value) {
    const uint32_t mask = ((n >= 32) ? 0xFFFFFFFFu : ((1u << n) - 1u)) << pos;
    word = (word & ~mask) | ((value << pos) & mask);
}

// Bit positions of MioFlags.
namespace mio {
inline constexpr int AlmLogic = 0, AlmMode = 1, CmpLogic = 2, DrLogic = 3, ElLogic = 4, ElMode = 5,
                     ErcLogic = 6, ErcOut = 7, EzLogic = 8, InpEnable = 9, InpLogic = 10, LtcLogic = 11,
                     Ltc2Src = 12, OrgLogic = 13, SdEnable = 14, SdLogic = 15, SdLatch = 16, SdMode = 17,
                     StaMode = 18, StaSigType = 19, SvonLogic = 21, StpMode = 22 /* two bits */;
}
// Bit positions of ExtFlags and of the encoder word.
namespace ext {
inline constexpr int ExtBit0 = 0, PlsrFilter = 6, ElnOff = 7 /* read as 2 bits */, ElpOff = 9 /* read as 2 bits */;
inline constexpr uint32_t kUpgradeClearMask = 0x780;
}
namespace inword {
inline constexpr int InMode = 0 /* 4 bits */, InInverse = 4 /* written at 4, read as 2 bits */, EncFilter = 6;
}

// The one document image of the process, and the path of the current document ("" when none).
extern TZelData_V2 g_ZelBuffer;
inline constexpr int kMaxPathChars = 259;
extern char g_szZelFilePath[kMaxPathChars + 1];

// Gives the whole image its defaults.
void ResetZelStructure(TZelData_V2& image);
// Gives axis record `axis` its defaults and touches no other byte; an axis outside 0..63 is ignored.
void InitZleAxisData(TZelData_V2& image, int axis);

// Channel logic bits: a channel past 511 reads as normal open and its changes are not kept.
int GetLogicBit(const uint32_t (&words)[16], int channel);
void SetLogicBit(uint32_t (&words)[16], int channel, int value);
