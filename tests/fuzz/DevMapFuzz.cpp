// The device-map operations on maps of any bytes (counts above 16, axis and channel numbers of any
// value), driven by a script of operations taken from the input.
// Properties: no operation reads or writes past the 16th record or outside its own map (the other map,
// the logic words and the general options keep their bytes; axis records change only where a board is
// added or renewed, and only to their defaults); a count is never raised above 16; after every
// operation that renumbers, each board's first axis or channel is the sum of the boards before it.
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

#include "FuzzSupport.h"
#include "devices/DevMap.h"
#include "document/ZelData.h"

namespace {

// Builds the reset image once, on the heap, and hands out the same copy; it seeds each run's image
// and gives the defaults that a changed axis record must equal.
const TZelData_V2& Defaults() {
    static const auto image = [] {
        auto p = std::make_unique<TZelData_V2>();
        ResetZelStructure(*p);
        return p;
    }();
    return *image;
}

// Each usable board's first axis must equal the sum of the axis counts before it, with the sum
// kept in 16 bits. Example: boards of 4, 6 and 2 axes must start at 0, 4 and 10.
void CheckAxisOrder(const TMotDevMap& map) {
    uint16_t sum = 0;
    for (int d = 0; d < UsableCount(map.nNumDevs); ++d) {
        FUZZ_CHECK(map.Items[d].nFirstAxis == sum);
        sum = static_cast<uint16_t>(sum + map.Items[d].nNumAxes);
    }
}

// Checks the same running sums for digital inputs and outputs separately, then checks that the
// map's totals equal the sums over all usable boards.
void CheckChannelOrder(const TDioDevMap& map) {
    uint16_t di = 0, dout = 0;
    for (int d = 0; d < UsableCount(map.nNumDevs); ++d) {
        FUZZ_CHECK(map.Items[d].nFirstDi == di && map.Items[d].nFirstDo == dout);
        di = static_cast<uint16_t>(di + map.Items[d].nNumDi);
        dout = static_cast<uint16_t>(dout + map.Items[d].nNumDo);
    }
    FUZZ_CHECK(map.nTotalDi == di && map.nTotalDo == dout);
}

bool SameBytes(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    auto image = std::make_unique<TZelData_V2>(Defaults());
    TMotDevMap installedMot{};
    TDioDevMap installedDio{};
    // ConsumeBytes returns fewer than n bytes when the input runs short, so only a prefix is
    // overwritten and the rest keeps its default or zero bytes.
    auto fill = [&in](void* p, std::size_t n) {
        const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(n);
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), bytes.size());
    };
    // The four maps take their bytes first, so whatever input is left becomes the script of
    // operations.
    fill(&image->MotDevMap, sizeof image->MotDevMap);
    fill(&image->DioDevMap, sizeof image->DioDevMap);
    fill(&installedMot, sizeof installedMot);
    fill(&installedDio, sizeof installedDio);

    auto prev = std::make_unique<TZelData_V2>();
    // Each step snapshots the image into prev first, so the checks after the switch can compare
    // against the state before this one operation.
    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
        *prev = *image;
        const int oldMotCount = image->MotDevMap.nNumDevs;
        const int oldDioCount = image->DioDevMap.nNumDevs;
        const int oldAxes = GetNumDefinedAxes(image->MotDevMap);
        // The index runs from -2 to 18, so it reaches past both ends of a map of at most 16
        // records.
        const int d = in.ConsumeIntegralInRange<int>(-2, 18);
        // motionOnly says which map the operation may change. Axis records in [axesFrom, axesTo)
        // may become defaults only when touchesAxes is set. renumbered selects the first-axis or
        // first-channel check.
        bool motionOnly = true, touchesAxes = false, renumbered = true;
        int axesFrom = 0, axesTo = 0;
        switch (in.ConsumeIntegralInRange<int>(0, 13)) {
        case 0: {
            const uint16_t id = in.ConsumeIntegral<uint16_t>();
            const int n = in.ConsumeIntegralInRange<int>(0, 70);
            const bool added = AddItem(*image, id, n);
            // A motion add succeeds exactly when the count was below the maximum.
            FUZZ_CHECK(added == (oldMotCount < kMaxDevices));
            if (added) {
                FUZZ_CHECK(image->MotDevMap.nNumDevs == oldMotCount + 1);
                touchesAxes = true;
                axesFrom = oldAxes;
                // Records from the old defined-axis count onward may be reset. Example: 8 axes
                // plus a 4-axis board allows records 8 to 11.
                axesTo = oldAxes + n;
            }
            renumbered = false;
            break;
        }
        case 1: {
            const uint16_t id = in.ConsumeIntegral<uint16_t>();
            const bool added = AddItem(image->DioDevMap, id, in.ConsumeIntegralInRange<int>(0, 64),
                                       in.ConsumeIntegralInRange<int>(0, 64));
            FUZZ_CHECK(added == (oldDioCount < kMaxDevices));
            motionOnly = false;
            renumbered = added;
            break;
        }
        case 2:
            // A delete succeeds exactly for an index within the usable count, and only then is
            // renumbering checked.
            FUZZ_CHECK(DeleteItem(image->MotDevMap, d) == (d >= 0 && d < UsableCount(oldMotCount)));
            renumbered = d >= 0 && d < UsableCount(oldMotCount);
            break;
        case 3:
            FUZZ_CHECK(DeleteItem(image->DioDevMap, d) == (d >= 0 && d < UsableCount(oldDioCount)));
            motionOnly = false;
            renumbered = d >= 0 && d < UsableCount(oldDioCount);
            break;
        case 4:
            // A move reports whether it moved a record, and only a moved map is checked for order.
            renumbered = MoveItemUp(image->MotDevMap, d);
            break;
        case 5:
            renumbered = MoveItemDown(image->MotDevMap, d);
            break;
        case 6:
            renumbered = MoveItemUp(image->DioDevMap, d);
            motionOnly = false;
            break;
        case 7:
            renumbered = MoveItemDown(image->DioDevMap, d);
            motionOnly = false;
            break;
        case 8:
            RenewAxisOrder(image->MotDevMap);
            break;
        case 9:
            UpdateDioIniChanInfo(image->DioDevMap);
            motionOnly = false;
            break;
        case 10:
            // The map takes the installed count as cut to its usable range. The axis records
            // between the old and new defined counts may change, and none may change when the new
            // count is smaller.
            RenewWithInstalled(*image, installedMot);
            FUZZ_CHECK(image->MotDevMap.nNumDevs == UsableCount(installedMot.nNumDevs));
            touchesAxes = true;
            axesFrom = oldAxes;
            axesTo = GetNumDefinedAxes(image->MotDevMap);
            renumbered = false;
            break;
        case 11:
            ResetWithInstalled(image->DioDevMap, installedDio);
            FUZZ_CHECK(image->DioDevMap.nNumDevs == UsableCount(installedDio.nNumDevs));
            motionOnly = false;
            renumbered = false;
            break;
        case 12:
            // After slots are updated, every usable board's slot must equal the one found in the
            // installed map for its id and instance.
            UpdateSlots(image->MotDevMap, installedMot);
            for (int k = 0; k < UsableCount(image->MotDevMap.nNumDevs); ++k) {
                const TMotDevItem& it = image->MotDevMap.Items[k];
                FUZZ_CHECK(it.nSlot == GetSlotOfDevice(installedMot, it.wDevId, it.wInstance));
            }
            renumbered = false;
            break;
        // Selector 13 lands here, updating the digital map's slots.
        default:
            UpdateSlots(image->DioDevMap, installedDio);
            motionOnly = false;
            renumbered = false;
            break;
        }

        // No count grows past 16 unless it already was (a damaged count is only ever lowered).
        FUZZ_CHECK(image->MotDevMap.nNumDevs <= std::max(oldMotCount, kMaxDevices));
        FUZZ_CHECK(image->DioDevMap.nNumDevs <= std::max(oldDioCount, kMaxDevices));
        if (renumbered) {
            if (motionOnly)
                CheckAxisOrder(image->MotDevMap);
            else
                CheckChannelOrder(image->DioDevMap);
        }

        // What the operation may not touch.
        if (motionOnly)
            FUZZ_CHECK(SameBytes(&image->DioDevMap, &prev->DioDevMap, sizeof prev->DioDevMap));
        else
            FUZZ_CHECK(SameBytes(&image->MotDevMap, &prev->MotDevMap, sizeof prev->MotDevMap));
        // Every byte from the logic words up to the axis records stays as it was, whichever map
        // changed.
        FUZZ_CHECK(SameBytes(image->dwDiLogic, prev->dwDiLogic,
                             offsetof(TZelData_V2, AxisData) - offsetof(TZelData_V2, dwDiLogic)));
        // Every byte from AscEnable to the end of the image stays as it was.
        FUZZ_CHECK(
            SameBytes(&image->AscEnable, &prev->AscEnable, sizeof *prev - offsetof(TZelData_V2, AscEnable)));
        for (int a = 0; a < kNumAxisRecords; ++a) {
            // Each axis record either equals the default, when it lies in the allowed range of an
            // axis-touching operation, or equals its value before the step.
            const bool mayChange = touchesAxes && a >= axesFrom && a < axesTo;
            const TZelAxisData& expected = mayChange ? Defaults().AxisData[a] : prev->AxisData[a];
            FUZZ_CHECK(SameBytes(&image->AxisData[a], &expected, sizeof expected));
        }
    }
    return 0;
}
