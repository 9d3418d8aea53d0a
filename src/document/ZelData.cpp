/*
 * Holds the process's single document image and current document path, and gives the image its
 * defaults. ResetZelStructure zeroes every byte, has InitZleAxisData fill each of the 64 axis
 * records, then sets AscEnable, AscInterval and DlogFile. GetLogicBit and SetLogicBit reach the
 * 512 channel bits packed 32 to a word.
 */
#include "document/ZelData.h"

#include <cstdio>
#include <cstring>

#include "document/Text8.h"

TZelData_V2 g_ZelBuffer{};
char g_szZelFilePath[kMaxPathChars + 1] = {};

void InitZleAxisData(TZelData_V2& image, int axis) {
    if (axis < 0 || axis >= kNumAxisRecords)
        return;
    TZelAxisData& a = image.AxisData[axis];
    // Zeroing first means every field not set below, gaps and Reserved included, reads 0.
    std::memset(&a, 0, sizeof a);
    // snprintf cuts the name to 30 characters plus NUL; axis 7 gives "Axis7".
    std::snprintf(a.Name, sizeof a.Name, "Axis%d", axis);
    StoreText8(a.DistUnit, "Pulses");
    StoreText8(a.SpeedUnit, "PPS");
    a.ErcOnTime = 6;
    a.InOutRatio = 1.0;
    a.UnitDist = 1.0;
    a.UnitSpeed = 1.0;
    a.MaxSpeed = 655350.0;
    a.OutMode = 4;
    // Only bit 6 is set, so InWord is 0x40 and InMode and InInverse stay 0.
    SetBits(a.InWord, inword::EncFilter, 1, 1);
    a.SlNegVal = -99999999.0;
    a.SlPosVal = 99999999.0;
    a.Aux4 = 1000.0;
    a.Aux5 = 1;
    a.Aux6 = 0.92;
    a.ExtFlags = 0x41;
    a.EscDist = 10.0;
    a.HomeVMode = 2;
    a.HomeVel = 5000.0;
    a.HomeAcc = 100000.0;
    a.HomeDec = 100000.0;
    a.HomeRevVel = 1000.0;
    a.VMode = 2;
    a.Vel = 10000.0;
    a.Acc = 100000.0;
    a.Dec = 100000.0;
}

void ResetZelStructure(TZelData_V2& image) {
    // Clears the device maps and logic words too; the per-axis memset then repeats this for each
    // record.
    std::memset(&image, 0, sizeof image);
    for (int axis = 0; axis < kNumAxisRecords; ++axis)
        InitZleAxisData(image, axis);
    image.AscEnable = 0;
    image.AscInterval = 50;
    StoreText8(image.DlogFile, "C:\\VarnMotion.log");
}

int GetLogicBit(const uint32_t (&words)[16], int channel) {
    if (channel < 0 || channel >= kMaxDioChannels)
        return 0;
    // Channel 37 is word 1, bit 5; a channel outside 0..511 reads 0.
    return static_cast<int>(GetBits(words[channel / 32], channel % 32, 1));
}

void SetLogicBit(uint32_t (&words)[16], int channel, int value) {
    if (channel < 0 || channel >= kMaxDioChannels)
        return;
    // Any nonzero value stores 1.
    SetBits(words[channel / 32], channel % 32, 1, value ? 1u : 0u);
}
