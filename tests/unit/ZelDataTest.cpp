#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "document/Text8.h"
#include "document/ZelData.h"

namespace {

uint32_t U32At(const void* base, std::size_t off) {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(base) + off, 4);
    return v;
}

std::unique_ptr<TZelData_V2> FilledImage(uint8_t fill) {
    auto img = std::make_unique<TZelData_V2>();
    std::memset(img.get(), fill, sizeof *img);
    return img;
}

TEST(ResetZelStructure, GivesEveryAxisItsNamesAndUnits) {
    auto img = FilledImage(0xA5);
    ResetZelStructure(*img);
    EXPECT_STREQ(img->AxisData[0].Name, "Axis0");
    EXPECT_STREQ(img->AxisData[63].Name, "Axis63");
    for (const auto& a : img->AxisData) {
        EXPECT_STREQ(a.DistUnit, "Pulses");
        EXPECT_STREQ(a.SpeedUnit, "PPS");
    }
}

TEST(ResetZelStructure, StoresTheRecordDefaultsAtTheirOffsets) {
    auto img = FilledImage(0xFF);
    ResetZelStructure(*img);
    const auto& a = img->AxisData[17];
    EXPECT_EQ(U32At(&a, 0x090), 4u);
    EXPECT_EQ(U32At(&a, 0x094), 0x40u);
    EXPECT_EQ(U32At(&a, 0x0DC), 0x41u);
    EXPECT_EQ(a.MioFlags, 0u);
    EXPECT_EQ(a.IntMask, 0u);
    EXPECT_EQ(a.ErcOnTime, 6);
    EXPECT_EQ(a.MaxSpeed, 655350.0);
    EXPECT_EQ(a.SlNegVal, -99999999.0);
    EXPECT_EQ(a.SlPosVal, 99999999.0);
    EXPECT_EQ(a.Aux4, 1000.0);
    EXPECT_EQ(a.Aux5, 1);
    EXPECT_EQ(a.Aux6, 0.92);
    EXPECT_EQ(a.EscDist, 10.0);
    EXPECT_EQ(a.HomeVMode, 2);
    EXPECT_EQ(a.HomeVel, 5000.0);
    EXPECT_EQ(a.HomeAcc, 100000.0);
    EXPECT_EQ(a.HomeDec, 100000.0);
    EXPECT_EQ(a.HomeRevVel, 1000.0);
    EXPECT_EQ(a.VMode, 2);
    EXPECT_EQ(a.VelIni, 0.0);
    EXPECT_EQ(a.Vel, 10000.0);
    EXPECT_EQ(a.Acc, 100000.0);
    EXPECT_EQ(a.Dec, 100000.0);
    EXPECT_EQ(a.HomePosClrMode, 0);
    // Every gap and the reserved area are zero, whatever the image held before.
    for (uint8_t b : a.Gap05D) EXPECT_EQ(b, 0);
    for (uint8_t b : a.Gap09A) EXPECT_EQ(b, 0);
    for (uint8_t b : a.Reserved) ASSERT_EQ(b, 0);
}

TEST(ResetZelStructure, EmptiesTheMapsAndLogicAndSetsTheGeneralOptions) {
    auto img = FilledImage(0x5A);
    ResetZelStructure(*img);
    EXPECT_EQ(img->MotDevMap.nNumDevs, 0);
    EXPECT_EQ(img->DioDevMap.nNumDevs, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(img->dwDiLogic[i], 0u);
        EXPECT_EQ(img->dwDoLogic[i], 0u);
    }
    EXPECT_EQ(img->AscEnable, 0);
    EXPECT_EQ(img->AscInterval, 50);
    EXPECT_EQ(img->ShowError, 0);
    EXPECT_EQ(img->DlogLevel, 0);
    EXPECT_EQ(std::memcmp(img->DlogFile, "C:\\VarnMotion.log", 18), 0);
    for (std::size_t i = 18; i < sizeof img->DlogFile; ++i)
        ASSERT_EQ(img->DlogFile[i], 0) << i;
    for (uint8_t b : img->Tail) EXPECT_EQ(b, 0);
}

TEST(InitZleAxisData, TouchesOnlyItsOwnRecord) {
    auto img = FilledImage(0x33);
    auto before = FilledImage(0x33);
    InitZleAxisData(*img, 5);
    EXPECT_STREQ(img->AxisData[5].Name, "Axis5");
    // Everything before and after record 5 is byte for byte what it was.
    const std::size_t start = offsetof(TZelData_V2, AxisData) + 5 * sizeof(TZelAxisData);
    const std::size_t end = start + sizeof(TZelAxisData);
    EXPECT_EQ(std::memcmp(img.get(), before.get(), start), 0);
    EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(img.get()) + end,
                          reinterpret_cast<uint8_t*>(before.get()) + end, sizeof(TZelData_V2) - end),
              0);
}

// The whole default record, built from raw offsets and values: every field, gap and reserved byte.
TEST(InitZleAxisData, RecordIsTheDefaultTableByteForByte) {
    auto img = FilledImage(0xC3);
    InitZleAxisData(*img, 7);

    uint8_t expected[1352] = {};
    auto put = [&](std::size_t off, auto value) { std::memcpy(expected + off, &value, sizeof value); };
    std::memcpy(expected + 0x000, "Axis7", 6);
    std::memcpy(expected + 0x01F, "Pulses", 7);
    std::memcpy(expected + 0x03E, "PPS", 4);
    put(0x06C, int16_t{6});     // ErcOnTime
    put(0x070, 1.0);            // InOutRatio
    put(0x078, 1.0);            // UnitDist
    put(0x080, 1.0);            // UnitSpeed
    put(0x088, 655350.0);       // MaxSpeed
    put(0x090, uint32_t{4});    // OutMode
    put(0x094, uint32_t{0x40}); // EncFilter
    put(0x0A0, -99999999.0);    // SlNegVal
    put(0x0A8, 99999999.0);     // SlPosVal
    put(0x0C0, 1000.0);         // Aux4
    put(0x0C8, int32_t{1});     // Aux5
    put(0x0D0, 0.92);           // Aux6
    put(0x0DC, uint32_t{0x41}); // ExtFlags
    put(0x0E8, 10.0);           // EscDist
    put(0x0F8, int32_t{2});     // HomeVMode
    put(0x100, 5000.0);         // HomeVel
    put(0x108, 100000.0);       // HomeAcc
    put(0x110, 100000.0);       // HomeDec
    put(0x118, 1000.0);         // HomeRevVel
    put(0x120, int32_t{2});     // VMode
    put(0x130, 10000.0);        // Vel
    put(0x138, 100000.0);       // Acc
    put(0x140, 100000.0);       // Dec

    const auto* rec = reinterpret_cast<const uint8_t*>(&img->AxisData[7]);
    for (std::size_t off = 0; off < sizeof expected; ++off)
        ASSERT_EQ(rec[off], expected[off]) << "record offset 0x" << std::hex << off;
}

TEST(InitZleAxisData, IgnoresAxisNumbersOutsideTheRecords) {
    auto img = FilledImage(0x11);
    auto before = FilledImage(0x11);
    InitZleAxisData(*img, 64);
    InitZleAxisData(*img, -1);
    InitZleAxisData(*img, 1000);
    EXPECT_EQ(std::memcmp(img.get(), before.get(), sizeof(TZelData_V2)), 0);
}

TEST(Bits, GetAndSetTouchOnlyTheirField) {
    // Among set bits: the field's own bits are cleared and set, its neighbours kept.
    uint32_t w = 0xFFFFFFFFu;
    SetBits(w, 22, 2, 1);
    EXPECT_EQ(w, 0xFF7FFFFFu);
    EXPECT_EQ(GetBits(w, 22, 2), 1u);
    // Among clear bits: a value wider than its field is cut to it, its neighbours stay clear.
    w = 0;
    SetBits(w, 0, 4, 0x1F);
    EXPECT_EQ(w, 0xFu);
    SetBits(w, 22, 2, 0x7);
    EXPECT_EQ(w, 0x00C0000Fu);
    EXPECT_EQ(GetBits(w, 4, 28), 0x000C0000u);
}

TEST(LogicBits, ChannelMapsToWordAndBit) {
    uint32_t words[16] = {};
    SetLogicBit(words, 37, 1);
    EXPECT_EQ(words[1], 1u << 5);
    EXPECT_EQ(GetLogicBit(words, 37), 1);
    SetLogicBit(words, 511, 1);
    EXPECT_EQ(words[15], 0x80000000u);
    // Channels past 511 read as normal open and keep nothing.
    SetLogicBit(words, 512, 1);
    SetLogicBit(words, -1, 1);
    EXPECT_EQ(GetLogicBit(words, 512), 0);
    EXPECT_EQ(words[0], 0u);
}

TEST(Text8, NameFieldKeepsThirtyBytesCutOnACharacter) {
    TZelAxisData a{};
    StoreText8(a.Name, std::string(40, 'x'));
    EXPECT_EQ(std::strlen(a.Name), 30u);
    // 29 ASCII bytes then a two-byte character: it does not fit whole, so it is dropped.
    StoreText8(a.Name, std::string(29, 'y') + "\xC3\xA9");
    EXPECT_EQ(std::strlen(a.Name), 29u);
}

} // namespace
