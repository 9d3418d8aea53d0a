/*
 * Exercises the motion and digital-I/O board maps: model-name lookup, appending, deleting and
 * moving boards, renumbering first axes and channels, replacing a map with an installed list, and
 * slot lookup. The builders fill each record with junk first-axis and first-channel values and
 * with library values and reserved bytes that identify the record, so renumbering can be told
 * apart from record moves. Motion appends and renews run against a whole image whose axis records
 * the fixture dirties, so exactly the records given defaults, and nothing past them, can be
 * checked. Operations are also driven with board counts above 16 and with out-of-range rows.
 */
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

#include "devices/DevMap.h"
#include "devices/DeviceNames.h"
#include "document/ZelData.h"

namespace {

// Board model IDs as GetDeviceName names them; in these tests the QX IDs fill motion maps and the
// PM IDs digital-I/O maps.
constexpr uint16_t QX804 = 0xC804, QX808 = 0xC808, QX834 = 0xC834;
constexpr uint16_t PM701 = 0xD701, PM714 = 0xD714;
// Byte written over every axis record in the fixture; a record still made wholly of it was not
// touched.
constexpr uint8_t kDirty = 0x5A;

// Test shorthand for one board: model, instance and axis count; Dio carries input and output
// channel counts instead.
struct Mot {
    uint16_t id, inst, axes;
};
struct Dio {
    uint16_t id, inst, di, dout;
};

// Maps whose first-axis and first-channel fields hold junk, so renumbering has to rewrite them, and whose
// library values and reserved bytes identify each record, so whole-record moves can be seen.
TMotDevMap MotMap(std::initializer_list<Mot> boards) {
    // Value-initialised, so records past the listed boards are all zero, slots included, which the
    // append tests read back.
    TMotDevMap map{};
    for (const Mot& b : boards) {
        TMotDevItem& it = map.Items[map.nNumDevs];
        // Fields in order: model, instance, slot, axes, first axis (junk 0xEEEE), reserved bytes,
        // library value.
        it = TMotDevItem{b.id, b.inst, 0, b.axes, 0xEEEE, {}, 0};
        // Record d gets library value 0x1000 + d and reserved bytes 0x30 + d, so after a delete or
        // move these show which original record sits in each row.
        it.pSdkInfo = 0x1000 + map.nNumDevs;
        std::memset(it.Reserved, 0x30 + map.nNumDevs, sizeof it.Reserved);
        ++map.nNumDevs;
    }
    return map;
}

TDioDevMap DioMap(std::initializer_list<Dio> boards) {
    TDioDevMap map{};
    // Junk totals, so a test can see that a renumber rewrote them.
    map.nTotalDi = map.nTotalDo = 0xEEEE;
    for (const Dio& b : boards) {
        TDioDevItem& it = map.Items[map.nNumDevs];
        // Fields in order: model, instance, slot, inputs, first input, outputs, first output, then
        // two reserved/library pairs; both first-channel fields start as junk.
        it = TDioDevItem{b.id, b.inst, 0, b.di, 0xEEEE, b.dout, 0xEEEE, {}, 0, {}, 0};
        // Record d gets dwSdkInfo 0x2000 + d and pSdkInfo 0x3000 + d, so moved records can be
        // followed.
        it.dwSdkInfo = 0x2000 + map.nNumDevs;
        it.pSdkInfo = 0x3000 + map.nNumDevs;
        ++map.nNumDevs;
    }
    return map;
}

// Takes either map type, since both have nNumDevs and Items with wInstance; only the listed boards
// are read.
std::vector<int> Instances(const auto& map) {
    std::vector<int> v;
    for (int d = 0; d < map.nNumDevs; ++d)
        v.push_back(map.Items[d].wInstance);
    return v;
}
std::vector<int> FirstAxes(const TMotDevMap& map) {
    std::vector<int> v;
    for (int d = 0; d < map.nNumDevs; ++d)
        v.push_back(map.Items[d].nFirstAxis);
    return v;
}
std::vector<uint64_t> SdkInfos(const auto& map) {
    std::vector<uint64_t> v;
    for (int d = 0; d < map.nNumDevs; ++d)
        v.push_back(map.Items[d].pSdkInfo);
    return v;
}

// Compares raw bytes, padding included, so a record or map must match its copy exactly, not just
// in its named fields.
template <class T> bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A reset image whose axis records are all overwritten, so records given their defaults stand out.
struct DevMapImage : ::testing::Test {
    // Both images are reset the same way, so defaults holds what each axis record looks like once
    // given its defaults.
    std::unique_ptr<TZelData_V2> img = std::make_unique<TZelData_V2>();
    std::unique_ptr<TZelData_V2> defaults = std::make_unique<TZelData_V2>();

    void SetUp() override {
        ResetZelStructure(*defaults);
        ResetZelStructure(*img);
        // Only the axis records are dirtied; everything after them stays equal to defaults for
        // ExpectTailUnchanged.
        std::memset(img->AxisData, kDirty, sizeof img->AxisData);
    }

    // Records from..to-1 hold their defaults; every other axis record is as the test left it.
    void ExpectDefaultsExactly(int from, int to) {
        // For example, ExpectDefaultsExactly(6, 10) demands that records 6 to 9 equal their
        // defaults and that every other record is still all kDirty, so a reset running one record
        // too far or too short fails.
        for (int a = 0; a < kNumAxisRecords; ++a) {
            const bool wanted = a >= from && a < to;
            if (wanted) {
                EXPECT_TRUE(SameBytes(img->AxisData[a], defaults->AxisData[a])) << "axis " << a;
            } else {
                const auto* p = reinterpret_cast<const uint8_t*>(&img->AxisData[a]);
                bool untouched = true;
                for (std::size_t i = 0; i < sizeof(TZelAxisData); ++i)
                    untouched = untouched && p[i] == kDirty;
                EXPECT_TRUE(untouched) << "axis " << a;
            }
        }
    }
    // Everything after the axis records (the general options) is unchanged.
    void ExpectTailUnchanged() {
        // The tail starts right after the last axis record; any write past the axis array lands
        // here and shows as a mismatch.
        const std::size_t off = offsetof(TZelData_V2, AxisData) + sizeof img->AxisData;
        EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(img.get()) + off,
                              reinterpret_cast<const uint8_t*>(defaults.get()) + off,
                              sizeof(TZelData_V2) - off),
                  0);
    }
};

// ---- model names ----

TEST(GetDeviceName, NamesEveryKnownModel) {
    const struct {
        uint16_t id;
        const char* name;
    } cases[] = {
        {0xC801, "VARN-QX801"}, {0xC802, "VARN-QX802"},  {0xC804, "VARN-QX804"}, {0xC808, "VARN-QX808"},
        {0xC834, "VARN-QX834"}, {0xC844, "VARN-QX804a"}, {0xD701, "VARN-PM701"}, {0xD702, "VARN-PM702"},
        {0xD703, "VARN-PM703"}, {0xD704, "VARN-PM704"},  {0xD714, "VARN-PM714"}, {0xD724, "VARN-PM724"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetDeviceName(c.id), c.name) << std::hex << c.id;
}

// Each case looks up a known ID first, so a lookup that kept its last match would give a known
// name where Unknown is due.
TEST(GetDeviceName, IsUnknownOutsideTheTableAlsoRightAfterAKnownLookup) {
    const struct {
        uint16_t before, id;
    } cases[] = {
        {0xC801, 0x0000}, // zero
        {0xC802, 0xC803}, // between two listed IDs
        {0xD714, 0xD715}, // right after a listed ID
        {0xC834, 0xC835}, {0xC844, 0xC845}, {0xD724, 0xD725},
        {0xD701, 0xD700}, {0xC808, 0xFFFF}, {0xD704, 0x01C8}, // byte-swapped motion ID
    };
    for (const auto& c : cases) {
        EXPECT_STRNE(GetDeviceName(c.before), "Unknown");
        EXPECT_STREQ(GetDeviceName(c.id), "Unknown") << std::hex << c.id;
    }
}

// ---- append ----

TEST_F(DevMapImage, AppendGivesTheNextInstanceOfItsModelOnly) {
    // QX804 instances 0 and 1 and QX808 instance 0 are listed; appending QX804 gives instance 2, a
    // first QX834 gives 0, and a second QX808 gives 1, whatever models sit between them.
    img->MotDevMap = MotMap({{QX804, 0, 4}, {QX808, 0, 8}, {QX804, 1, 4}});
    ASSERT_TRUE(AddItem(*img, QX804, 4));
    EXPECT_EQ(Instances(img->MotDevMap), (std::vector<int>{0, 0, 1, 2}));
    ASSERT_TRUE(AddItem(*img, QX834, 2));
    EXPECT_EQ(img->MotDevMap.Items[4].wInstance, 0);
    ASSERT_TRUE(AddItem(*img, QX808, 8));
    EXPECT_EQ(img->MotDevMap.Items[5].wInstance, 1);
}

TEST_F(DevMapImage, MotionAppendNumbersAfterTheDefinedAxesAndResetsOnlyThoseRecords) {
    // 4 + 2 = 6 axes are defined, so the appended 4-axis board starts at axis 6 and exactly
    // records 6 to 9 are reset, taking the count to 10.
    img->MotDevMap = MotMap({{QX804, 0, 4}, {QX834, 0, 2}});
    // Copied before the append: the slot's earlier contents, all zero from MotMap, are what the
    // new record must keep for slot and library value.
    const TMotDevItem before = img->MotDevMap.Items[2];
    ASSERT_TRUE(AddItem(*img, QX804, 4));
    const TMotDevMap& m = img->MotDevMap;
    EXPECT_EQ(m.nNumDevs, 3);
    EXPECT_EQ(m.Items[2].wDevId, QX804);
    EXPECT_EQ(m.Items[2].wInstance, 1);
    EXPECT_EQ(m.Items[2].nNumAxes, 4);
    EXPECT_EQ(m.Items[2].nFirstAxis, 6);
    // The appended record's slot, library value and reserved bytes are left to the slot refresh/library.
    EXPECT_EQ(m.Items[2].nSlot, before.nSlot);
    EXPECT_EQ(m.Items[2].pSdkInfo, before.pSdkInfo);
    EXPECT_EQ(m.Items[0].nFirstAxis, 0xEEEE) << "earlier boards are not renumbered by an append";
    ExpectDefaultsExactly(6, 10);
    EXPECT_EQ(GetNumDefinedAxes(m), 10);
}

TEST_F(DevMapImage, MotionAppendOfNoAxesTouchesNoRecord) {
    // A count of zero or less still appends the board, stored cast to 16 bits, so -1 reads back as
    // 65535 and INT_MIN as 0, yet no record gets defaults.
    for (int nAxes : {0, -1, INT_MIN}) {
        img->MotDevMap = MotMap({{QX804, 0, 4}});
        ASSERT_TRUE(AddItem(*img, QX808, nAxes));
        EXPECT_EQ(img->MotDevMap.nNumDevs, 2);
        EXPECT_EQ(img->MotDevMap.Items[1].nNumAxes, static_cast<uint16_t>(nAxes));
        ExpectDefaultsExactly(0, 0);
    }
}

TEST_F(DevMapImage, AppendsPastAxis63StillAppendButInitialiseNoRecordPast63) {
    // 60 axes defined: an 8-axis board numbers axes 60 to 67, of which only 60 to 63 have records.
    img->MotDevMap = MotMap({});
    // Fifteen 4-axis boards give 60 axes; their first-axis fields are 0 here, not junk.
    for (int i = 0; i < 15; ++i)
        img->MotDevMap.Items[img->MotDevMap.nNumDevs++] = TMotDevItem{QX804, uint16_t(i), 0, 4, 0, {}, 0};
    ASSERT_TRUE(AddItem(*img, QX808, 8));
    EXPECT_EQ(img->MotDevMap.nNumDevs, 16);
    EXPECT_EQ(img->MotDevMap.Items[15].nFirstAxis, 60);
    EXPECT_EQ(GetNumDefinedAxes(img->MotDevMap), 68);
    // Of the new board's axes 60 to 67, only records 60 to 63 exist; ExpectTailUnchanged shows no
    // write went past them.
    ExpectDefaultsExactly(60, 64);
    ExpectTailUnchanged();
}

TEST_F(DevMapImage, AppendStartingPastAxis63OrWithAHugeCountTouchesNothingPast63) {
    const struct {
        int definedAxes, nAxes, firstDefault;
    } cases[] = {
        {64, 8, 64},      // first axis 64: no record at all
        {120, 8, 64},     // 15 boards of 8 axes
        {10, INT_MAX, 10} // must neither overflow nor run on past record 63
    };
    for (const auto& c : cases) {
        // TEST_F runs SetUp once per test, so each case calls it again to restore the dirty
        // records.
        SetUp();
        // One board carries all the defined axes, so its count alone sets where the appended board
        // begins.
        img->MotDevMap = MotMap({{QX804, 0, uint16_t(c.definedAxes)}});
        ASSERT_TRUE(AddItem(*img, QX808, c.nAxes));
        EXPECT_EQ(img->MotDevMap.Items[1].nFirstAxis, c.definedAxes);
        // ExpectDefaultsExactly(64, 64) asks for no defaults at all; for INT_MAX the reset stops
        // at record 63 instead of running toward 10 + INT_MAX.
        ExpectDefaultsExactly(c.firstDefault, 64);
        ExpectTailUnchanged();
    }
}

TEST(DioAppend, NumbersChannelsAfterTheListedBoardsAndSetsTotals) {
    // One PM714 with 0 inputs and 64 outputs, so the PM701 appended after it starts at input 0 and
    // output 64.
    TDioDevMap map = DioMap({{PM714, 0, 0, 64}});
    ASSERT_TRUE(AddItem(map, PM701, 32, 32));
    EXPECT_EQ(map.nNumDevs, 2);
    EXPECT_EQ(map.Items[1].wDevId, PM701);
    EXPECT_EQ(map.Items[1].wInstance, 0);
    EXPECT_EQ(map.Items[1].nNumDi, 32);
    EXPECT_EQ(map.Items[1].nNumDo, 32);
    EXPECT_EQ(map.Items[1].nFirstDi, 0);
    EXPECT_EQ(map.Items[1].nFirstDo, 64);
    // Unlike the motion append, the DIO append rewrites every board's first channels: board 0's
    // junk 0xEEEE becomes 0.
    EXPECT_EQ(map.Items[0].nFirstDi, 0);
    EXPECT_EQ(map.Items[0].nFirstDo, 0);
    EXPECT_EQ(map.nTotalDi, 32);
    EXPECT_EQ(map.nTotalDo, 96);
    // The second PM714 is instance 1 and starts after the 32 inputs and 96 outputs already
    // counted.
    ASSERT_TRUE(AddItem(map, PM714, 16, 16));
    EXPECT_EQ(map.Items[2].wInstance, 1);
    EXPECT_EQ(map.Items[2].nFirstDi, 32);
    EXPECT_EQ(map.Items[2].nFirstDo, 96);
}

// ---- the 17th board, and counts above 16 ----

TEST_F(DevMapImage, SeventeenthBoardIsRefusedAndNothingChanges) {
    // 16 listed boards fill the map; 17 and 0xFFFF are damaged counts that must be refused the
    // same way.
    for (uint16_t count : {16, 17, 0xFFFF}) {
        img->MotDevMap = MotMap({});
        for (int i = 0; i < 16; ++i)
            img->MotDevMap.Items[i] = TMotDevItem{QX804, uint16_t(i), 0, 1, uint16_t(i), {}, 0};
        img->MotDevMap.nNumDevs = count;
        // A heap copy of the whole image, so the byte comparison covers the axis records and tail
        // as well as the map.
        const auto before = std::make_unique<TZelData_V2>(*img);
        EXPECT_FALSE(AddItem(*img, QX804, 4));
        EXPECT_TRUE(SameBytes(*img, *before)) << count;

        TDioDevMap dio = DioMap({});
        for (int i = 0; i < 16; ++i)
            dio.Items[i] = TDioDevItem{PM701, uint16_t(i), 0, 8, 0, 8, 0, {}, 0, {}, 0};
        dio.nNumDevs = count;
        const TDioDevMap dioBefore = dio;
        EXPECT_FALSE(AddItem(dio, PM701, 32, 32));
        EXPECT_TRUE(SameBytes(dio, dioBefore)) << count;
    }
}

// Maps on their own (not inside an image), so a read or write past record 16 is caught by the sanitizers.
TEST(DamagedCount, EveryOperationUsesOnlySixteenRecords) {
    TMotDevMap mot = MotMap({});
    TDioDevMap dio = DioMap({});
    for (int i = 0; i < 16; ++i) {
        mot.Items[i] = TMotDevItem{QX804, uint16_t(i), 0, 2, 0xEEEE, {}, uint64_t(i)};
        dio.Items[i] = TDioDevItem{PM701, uint16_t(i), 0, 4, 0xEEEE, 8, 0xEEEE, {}, 0, {}, uint64_t(i)};
    }
    // Only 16 records exist, so every expected number comes from them: 16 boards of 2 axes give
    // 32, board 15 starts at axis 30, and 4 inputs and 8 outputs each give board 15 first channels
    // 60 and 120 and totals 64 and 128.
    mot.nNumDevs = dio.nNumDevs = 40;

    EXPECT_EQ(GetNumDefinedAxes(mot), 32);
    RenewAxisOrder(mot);
    EXPECT_EQ(mot.Items[15].nFirstAxis, 30);
    UpdateDioIniChanInfo(dio);
    EXPECT_EQ(dio.Items[15].nFirstDi, 60);
    EXPECT_EQ(dio.Items[15].nFirstDo, 120);
    EXPECT_EQ(dio.nTotalDi, 64);
    EXPECT_EQ(dio.nTotalDo, 128);

    EXPECT_EQ(GetSlotOfDevice(mot, 0xBEEF, 0), -1);
    EXPECT_EQ(GetSlotOfDevice(dio, 0xBEEF, 0), -1);
    // Each map serves as its own installed list; board 15 finds itself and keeps slot 0.
    UpdateSlots(mot, mot);
    UpdateSlots(dio, dio);
    EXPECT_EQ(mot.Items[15].nSlot, 0);

    // Row 15 is the last record, so moving it down has nothing to swap with, and row 16 is past
    // the records.
    EXPECT_FALSE(MoveItemDown(mot, 15));
    EXPECT_FALSE(MoveItemDown(dio, 15));
    EXPECT_FALSE(MoveItemUp(mot, 16));
    EXPECT_FALSE(DeleteItem(dio, 16));
    // Swaps records 14 and 15, so library values run 0 to 13, 15, 14; deleting row 0 then shifts
    // them, leaving 15 and 14 in rows 13 and 14.
    EXPECT_TRUE(MoveItemUp(mot, 15));
    EXPECT_EQ(mot.Items[14].pSdkInfo, 15u);

    EXPECT_TRUE(DeleteItem(mot, 0));
    // The damaged count is taken as 16 before the delete removes one.
    EXPECT_EQ(mot.nNumDevs, 15);
    EXPECT_EQ(mot.Items[13].pSdkInfo, 15u);
    EXPECT_EQ(mot.Items[14].pSdkInfo, 14u);
    EXPECT_TRUE(DeleteItem(dio, 15));
    EXPECT_EQ(dio.nNumDevs, 15);
    // The 15 remaining boards of 4 inputs each give 60.
    EXPECT_EQ(dio.nTotalDi, 60);

    // An installed list reporting more than 16 boards gives a map of 16.
    TMotDevMap installedMot = MotMap({});
    TDioDevMap installedDio = DioMap({});
    // The installed lists claim 17 boards; the copies stop at 16.
    installedMot.nNumDevs = installedDio.nNumDevs = 17;
    ResetWithInstalled(mot, installedMot);
    ResetWithInstalled(dio, installedDio);
    EXPECT_EQ(mot.nNumDevs, 16);
    EXPECT_EQ(dio.nNumDevs, 16);
}

// ---- delete ----

TEST(Delete, ClosesTheGapInTheDeletedModelsInstancesOnly) {
    const struct {
        int row;
        std::vector<int> instances;
    } cases[] = {
        {0, {0, 0, 1, 1}}, // instance 0 of QX804 goes: 1 and 2 become 0 and 1
        {2, {0, 0, 1, 1}}, // instance 1
        {4, {0, 0, 1, 1}}, // instance 2: the others keep theirs
        {1, {0, 1, 0, 2}}, // QX808 instance 0: its instance 1 becomes 0, QX804 keeps 0, 1, 2
    };
    for (const auto& c : cases) {
        // QX808 instance 1 sits above the deleted QX804's instances and must not be renumbered.
        TMotDevMap map = MotMap({{QX804, 0, 4}, {QX808, 0, 8}, {QX804, 1, 4}, {QX808, 1, 8}, {QX804, 2, 4}});
        ASSERT_TRUE(DeleteItem(map, c.row));
        EXPECT_EQ(map.nNumDevs, 4);
        EXPECT_EQ(Instances(map), c.instances) << "row " << c.row;
    }
}

TEST(Delete, ShiftsWholeRecordsAndRenumbersTheAxes) {
    // Deleting row 0 leaves QX804 instance 1 and QX834 instance 0; both become instance 0, with
    // first axes 0 and 4.
    TMotDevMap map = MotMap({{QX804, 0, 4}, {QX804, 1, 4}, {QX834, 0, 2}});
    const TMotDevItem last = map.Items[2];
    ASSERT_TRUE(DeleteItem(map, 0));
    EXPECT_EQ(SdkInfos(map), (std::vector<uint64_t>{0x1001, 0x1002}));
    EXPECT_EQ(FirstAxes(map), (std::vector<int>{0, 4}));
    EXPECT_EQ(map.Items[0].wInstance, 0);
    // The shifted record's first axis was renumbered from junk 0xEEEE to 4, so it is set back
    // before the byte comparison with the original.
    TMotDevItem shifted = map.Items[1];
    shifted.nFirstAxis = last.nFirstAxis;
    EXPECT_TRUE(SameBytes(shifted, last)) << "reserved bytes travel with the record";
}

TEST(Delete, OfTheOnlyBoardEmptiesTheMapAndZeroesTheTotals) {
    TMotDevMap mot = MotMap({{QX808, 0, 8}});
    ASSERT_TRUE(DeleteItem(mot, 0));
    EXPECT_EQ(mot.nNumDevs, 0);
    EXPECT_EQ(GetNumDefinedAxes(mot), 0);

    // Deleting a sole board leaves a count of zero and DIO totals of zero, not the junk DioMap
    // set.
    TDioDevMap dio = DioMap({{PM714, 0, 32, 32}});
    ASSERT_TRUE(DeleteItem(dio, 0));
    EXPECT_EQ(dio.nNumDevs, 0);
    EXPECT_EQ(dio.nTotalDi, 0);
    EXPECT_EQ(dio.nTotalDo, 0);
}

TEST(Delete, DioRenumbersChannelsAndTotals) {
    // Deleting the first PM714 leaves PM701 then PM714 instance 1, renumbered to 0; inputs 0 + 16
    // and outputs 64 + 8 give totals 16 and 72, and the second board starts at 0 and 64.
    TDioDevMap map = DioMap({{PM714, 0, 32, 32}, {PM701, 0, 0, 64}, {PM714, 1, 16, 8}});
    ASSERT_TRUE(DeleteItem(map, 0));
    EXPECT_EQ(Instances(map), (std::vector<int>{0, 0}));
    EXPECT_EQ(map.Items[1].nFirstDi, 0);
    EXPECT_EQ(map.Items[1].nFirstDo, 64);
    EXPECT_EQ(map.nTotalDi, 16);
    EXPECT_EQ(map.nTotalDo, 72);
    EXPECT_EQ(SdkInfos(map), (std::vector<uint64_t>{0x3001, 0x3002}));
    // dwSdkInfo moves with its record too: row 1 now holds original record 2.
    EXPECT_EQ(map.Items[1].dwSdkInfo, 0x2002u);
}

// ---- move ----

TEST(Move, UpSwapsWholeRecordsKeepsInstancesAndRenumbers) {
    TMotDevMap map = MotMap({{QX804, 0, 4}, {QX834, 0, 2}, {QX804, 1, 4}});
    // Moving QX804 instance 1 above QX834 swaps whole records; a move renumbers first axes, 4 + 4
    // putting the QX834 at 8, but not instances.
    ASSERT_TRUE(MoveItemUp(map, 2));
    EXPECT_EQ(Instances(map), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(SdkInfos(map), (std::vector<uint64_t>{0x1000, 0x1002, 0x1001}));
    EXPECT_EQ(FirstAxes(map), (std::vector<int>{0, 4, 8}));
    ASSERT_TRUE(MoveItemUp(map, 1)); // instance 1 now listed above instance 0
    EXPECT_EQ(Instances(map), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(FirstAxes(map), (std::vector<int>{0, 4, 8}));
    // Reserved byte 0x32 marks the record first built at row 2, now at row 0.
    EXPECT_EQ(map.Items[0].Reserved[0], 0x32);
}

TEST(Move, DownSwapsWithTheNextBoard) {
    TDioDevMap map = DioMap({{PM714, 0, 32, 0}, {PM701, 0, 0, 64}, {PM714, 1, 8, 8}});
    // The order becomes PM701 (0 in, 64 out), PM714 instance 0 (32 in), PM714 instance 1 (8 in, 8
    // out), so the last starts at input 32 and output 64, with totals of 40 and 72.
    ASSERT_TRUE(MoveItemDown(map, 0));
    EXPECT_EQ(SdkInfos(map), (std::vector<uint64_t>{0x3001, 0x3000, 0x3002}));
    EXPECT_EQ(map.Items[0].nFirstDo, 0);
    EXPECT_EQ(map.Items[1].nFirstDi, 0);
    EXPECT_EQ(map.Items[1].nFirstDo, 64);
    EXPECT_EQ(map.Items[2].nFirstDi, 32);
    EXPECT_EQ(map.Items[2].nFirstDo, 64);
    EXPECT_EQ(map.nTotalDi, 40);
    EXPECT_EQ(map.nTotalDo, 72);
}

TEST(BadRow, DeleteAndMovesDoNothing) {
    const TMotDevMap mot = MotMap({{QX804, 0, 4}, {QX808, 0, 8}, {QX804, 1, 4}});
    const TDioDevMap dio = DioMap({{PM714, 0, 32, 0}, {PM701, 0, 0, 64}, {PM714, 1, 8, 8}});
    const struct {
        const char* op;
        // Function pointers pick the motion or DIO overload of the same name.
        bool (*onMot)(TMotDevMap&, int);
        bool (*onDio)(TDioDevMap&, int);
        std::vector<int> rows;
    } cases[] = {
        {"delete", DeleteItem, DeleteItem, {-1, 3, 16, INT_MIN, INT_MAX}},
        {"up", MoveItemUp, MoveItemUp, {0, -1, 3, 16, INT_MIN, INT_MAX}},
        {"down", MoveItemDown, MoveItemDown, {2, -1, 3, 16, INT_MIN, INT_MAX}},
    };
    // Bad rows include the count itself (3), 16, negatives and the int extremes; moving row 0 up
    // and the last row down are refused too.
    for (const auto& c : cases) {
        for (int row : c.rows) {
            // Fresh copies for each call, so any change by a refused call shows in the byte
            // comparison.
            TMotDevMap m = mot;
            TDioDevMap d = dio;
            EXPECT_FALSE(c.onMot(m, row)) << c.op << " " << row;
            EXPECT_FALSE(c.onDio(d, row)) << c.op << " " << row;
            EXPECT_TRUE(SameBytes(m, mot)) << c.op << " " << row;
            EXPECT_TRUE(SameBytes(d, dio)) << c.op << " " << row;
        }
    }
    TMotDevMap empty = MotMap({});
    // An empty map has no row 0 to delete or move.
    EXPECT_FALSE(DeleteItem(empty, 0));
    EXPECT_FALSE(MoveItemDown(empty, 0));
}

// ---- renumbering ----

TEST(Renumber, ChannelTotalsKeepTheirLow16Bits) {
    // Two boards of 40000 inputs: the second starts at 40000, but the total 80000 keeps only its
    // low 16 bits, 14464.
    TDioDevMap map = DioMap({{PM714, 0, 40000, 1}, {PM714, 1, 40000, 2}});
    UpdateDioIniChanInfo(map);
    EXPECT_EQ(map.Items[1].nFirstDi, 40000);
    EXPECT_EQ(map.nTotalDi, 80000 & 0xFFFF);
    EXPECT_EQ(map.nTotalDo, 3);
}

// ---- replace by the installed boards, and the motion renew ----

TEST(ResetWithInstalled, CopiesTheReportedBoardsButNotTheSlotOrReservedBytes) {
    TMotDevMap map = MotMap({{QX808, 0, 8}, {QX808, 1, 8}, {QX808, 2, 8}});
    map.Items[0].nSlot = 7;
    TMotDevMap installed{};
    installed.nNumDevs = 2;
    // The installed records carry their own slots and reserved bytes of 9; neither is copied into
    // the map.
    installed.Items[0] = TMotDevItem{QX834, 0, 3, 4, 100, {9, 9, 9, 9, 9, 9}, 0xAAAA};
    installed.Items[1] = TMotDevItem{QX804, 5, 4, 2, 200, {9, 9, 9, 9, 9, 9}, 0xBBBB};
    const TMotDevItem third = map.Items[2];

    ResetWithInstalled(map, installed);
    EXPECT_EQ(map.nNumDevs, 2);
    EXPECT_EQ(map.Items[0].wDevId, QX834);
    EXPECT_EQ(map.Items[1].wInstance, 5);
    EXPECT_EQ(map.Items[1].nNumAxes, 2);
    EXPECT_EQ(FirstAxes(map), (std::vector<int>{100, 200})) << "first axes as reported, not recomputed";
    EXPECT_EQ(SdkInfos(map), (std::vector<uint64_t>{0xAAAA, 0xBBBB}));
    // Slot 7 and reserved byte 0x30 are the map's own values from before.
    EXPECT_EQ(map.Items[0].nSlot, 7);
    EXPECT_EQ(map.Items[0].Reserved[0], 0x30);
    EXPECT_TRUE(SameBytes(map.Items[2], third)) << "records past the new count are left as they were";
}

TEST(ResetWithInstalled, DioSumsTheTotalsAndAnEmptyListEmptiesTheMap) {
    TDioDevMap map = DioMap({{PM714, 0, 32, 32}});
    TDioDevMap installed{};
    installed.nNumDevs = 2;
    installed.nTotalDi = installed.nTotalDo = 999; // an installed list's totals are not used
    installed.Items[0] = TDioDevItem{PM701, 0, 2, 16, 0, 8, 0, {}, 0x11, {}, 0x22};
    installed.Items[1] = TDioDevItem{PM714, 0, 3, 0, 16, 64, 8, {}, 0x33, {}, 0x44};
    ResetWithInstalled(map, installed);
    EXPECT_EQ(map.nNumDevs, 2);
    // The totals are sums over the installed boards: inputs 16 + 0 and outputs 8 + 64.
    EXPECT_EQ(map.nTotalDi, 16);
    EXPECT_EQ(map.nTotalDo, 72);
    EXPECT_EQ(map.Items[1].nFirstDi, 16);
    EXPECT_EQ(map.Items[1].nFirstDo, 8);
    EXPECT_EQ(map.Items[1].dwSdkInfo, 0x33u);
    EXPECT_EQ(map.Items[1].pSdkInfo, 0x44u);
    // The map's slot 0 stays, not the installed slot 2.
    EXPECT_EQ(map.Items[0].nSlot, 0);

    // An empty installed list leaves no boards and zero totals.
    ResetWithInstalled(map, TDioDevMap{});
    EXPECT_EQ(map.nNumDevs, 0);
    EXPECT_EQ(map.nTotalDi, 0);
    EXPECT_EQ(map.nTotalDo, 0);
}

TEST_F(DevMapImage, RenewGivesDefaultsOnlyToTheAxesTheLargerCountAdds) {
    const struct {
        int oldAxes, newAxes, from, to;
    } cases[] = {
        {10, 8, 0, 0},    // shrinking: no record touched
        {8, 8, 0, 0},     // same count
        {8, 12, 8, 12},   // growing
        {0, 0, 0, 0},     // nothing installed
        {60, 72, 60, 64}, // past 64 axes: records up to 63 only
        {70, 90, 0, 0},   // all past 63
    };
    for (const auto& c : cases) {
        SetUp();
        // The image lists one QX808 with oldAxes, and the installed list splits newAxes over two
        // QX804; for example, 60 and 72 give defaults to records 60 to 63 only.
        img->MotDevMap = MotMap({{QX808, 0, uint16_t(c.oldAxes)}});
        TMotDevMap installed =
            MotMap({{QX804, 0, uint16_t(c.newAxes / 2)}, {QX804, 1, uint16_t(c.newAxes / 2)}});
        RenewWithInstalled(*img, installed);
        EXPECT_EQ(GetNumDefinedAxes(img->MotDevMap), c.newAxes);
        ExpectDefaultsExactly(c.from, c.to);
        ExpectTailUnchanged();
    }
}

// ---- slot lookup ----

TEST(SlotLookup, FirstMatchingInstalledBoardGivesTheSlot) {
    // Installed boards are matched in order by model and instance; a board not found gives -1.
    TMotDevMap installed{};
    installed.nNumDevs = 4;
    installed.Items[0] = TMotDevItem{QX804, 0, 5, 4, 0, {}, 0};
    // Slot -3 is a value like any other and must come back as it stands.
    installed.Items[1] = TMotDevItem{QX808, 0, -3, 8, 4, {}, 0};
    installed.Items[2] = TMotDevItem{QX808, 0, 6, 8, 12, {}, 0}; // never reached: the scan stops at -3
    installed.Items[3] = TMotDevItem{QX804, 1, 0, 4, 20, {}, 0};
    const struct {
        uint16_t id, inst;
        int slot;
    } cases[] = {
        {QX804, 0, 5}, {QX804, 1, 0}, {QX808, 0, -3}, {QX808, 1, -1}, {QX834, 0, -1}, {0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSlotOfDevice(installed, c.id, c.inst), c.slot) << std::hex << c.id << " " << c.inst;

    // Boards past the installed count are not matched.
    installed.nNumDevs = 3;
    EXPECT_EQ(GetSlotOfDevice(installed, QX804, 1), -1);
    EXPECT_EQ(GetSlotOfDevice(TMotDevMap{}, QX804, 0), -1);
}

TEST(SlotLookup, UpdateSlotsWritesEveryListedBoardsSlot) {
    TMotDevMap installed{};
    installed.nNumDevs = 2;
    installed.Items[0] = TMotDevItem{QX808, 0, -3, 8, 0, {}, 0};
    installed.Items[1] = TMotDevItem{QX804, 0, 2, 4, 8, {}, 0};
    // QX804/0 finds slot 2 and QX808/0 finds -3, while QX804/1 and QX834/0 are not installed and
    // get -1, even where a slot was set before.
    TMotDevMap map = MotMap({{QX804, 0, 4}, {QX808, 0, 8}, {QX804, 1, 4}, {QX834, 0, 0}});
    map.Items[2].nSlot = 9;
    map.Items[4].nSlot = 11; // past the count: not a listed board
    UpdateSlots(map, installed);
    const int slots[] = {map.Items[0].nSlot, map.Items[1].nSlot, map.Items[2].nSlot, map.Items[3].nSlot};
    EXPECT_EQ(std::vector<int>(std::begin(slots), std::end(slots)), (std::vector<int>{2, -3, -1, -1}));
    EXPECT_EQ(map.Items[4].nSlot, 11);

    TDioDevMap dioInstalled{};
    dioInstalled.nNumDevs = 1;
    dioInstalled.Items[0] = TDioDevItem{PM714, 1, 4, 0, 0, 0, 0, {}, 0, {}, 0};
    // Only PM714 instance 1 is installed, so instance 0 gets -1 and instance 1 gets slot 4.
    TDioDevMap dio = DioMap({{PM714, 0, 8, 8}, {PM714, 1, 8, 8}});
    UpdateSlots(dio, dioInstalled);
    EXPECT_EQ(dio.Items[0].nSlot, -1);
    EXPECT_EQ(dio.Items[1].nSlot, 4);
    EXPECT_EQ(GetSlotOfDevice(dioInstalled, PM714, 1), 4);
}

} // namespace
