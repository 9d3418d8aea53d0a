// The stand-in library's checks of a document image handed to it, through its exported entry points:
// any bytes laid over the default document, on a machine with one board of every kind of count.
// Properties: an image is either taken whole or refused with a known status and a last-error text; an
// image taken is one the checks allow (maps of installed boards, at most 64 axes and 512 channels each
// way, values in range); and after it is taken every defined axis answers the calls the program makes.
#include <cstring>
#include <memory>

#include "FuzzSupport.h"
#include "document/ZelData.h"
#include "qmxsdk.h"

namespace {

bool KnownStatus(int s) {
    switch (s) {
    case qmERR_INVALID_AXIS:
    case qmERR_INVALID_PROPERTY:
    case qmERR_INVALID_VALUE:
    case qmERR_INVALID_ARGUMENT:
    case qmERR_NOT_CAPABLE:
    case qmERR_NOT_INSTALLED:
    case qmERR_INVALID_MAP:
        return true;
    default:
        return false;
    }
}

std::string LastShownError() {
    qmxSimRecordErrShow(1);
    qmxSimClearJournal();
    (void)qmxErrShowLast(nullptr);
    std::string text(qmxSimGetShownErrors(nullptr, 0) + 1, '\0');
    qmxSimGetShownErrors(text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

const TZelData_V2& DefaultImage() {
    static const auto image = [] {
        auto p = std::make_unique<TZelData_V2>();
        ResetZelStructure(*p);
        return p;
    }();
    return *image;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const char kBoards[] = "motion VARN-QX804 0\n"
                                  "motion VARN-QX808 1\n"
                                  "motion VARN-QX834 2 6\n"
                                  "motion VARN-QX804a 3\n"
                                  "motion VARN-QX801 4\n"
                                  "motion VARN-QX802 5\n"
                                  "dio VARN-PM704 6\n"
                                  "dio VARN-QX834 2 64 0\n"
                                  "dio VARN-PM724 7\n"
                                  "dio VARN-QX802 5\n";
    const std::string path =
        fuzz::WriteScratch("boards.txt", reinterpret_cast<const uint8_t*>(kBoards), sizeof kBoards - 1);
    setenv("QMXSDK_SIM_BOARDS", path.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto image = std::make_unique<TZelData_V2>(DefaultImage());
    std::memcpy(image.get(), data, std::min(size, sizeof *image));
    const auto before = std::make_unique<TZelData_V2>(*image);

    FUZZ_CHECK(qmxSimReset() == qmOK);
    const int mapOnly = qmxAdvInitFromZelBuffer_MapOnly(image.get(), size > 0 ? data[0] % 4 : 2);
    FUZZ_CHECK(mapOnly == qmOK || KnownStatus(mapOnly));
    const int status = qmxAdvInitFromZelBuffer(image.get());
    FUZZ_CHECK(std::memcmp(image.get(), before.get(), sizeof *image) == 0); // read, never written
    if (status != qmOK) {
        FUZZ_CHECK(KnownStatus(status));
        FUZZ_CHECK(!LastShownError().empty());
        return 0;
    }

    const TMotDevMap& mm = image->MotDevMap;
    const TDioDevMap& dm = image->DioDevMap;
    FUZZ_CHECK(mm.nNumDevs <= kMaxDevices && dm.nNumDevs <= kMaxDevices);
    int axes = 0, di = 0, dout = 0;
    for (int d = 0; d < mm.nNumDevs; ++d)
        axes += mm.Items[d].nNumAxes;
    for (int d = 0; d < dm.nNumDevs; ++d) {
        di += dm.Items[d].nNumDi;
        dout += dm.Items[d].nNumDo;
    }
    FUZZ_CHECK(axes <= kNumAxisRecords && di <= kMaxDioChannels && dout <= kMaxDioChannels);
    for (int a = 0; a < axes; ++a) {
        int present = -1;
        FUZZ_CHECK(qmxAdvGetAxisCapability(a, qmCAP_MAN_EXT_LIMIT, &present) == qmOK);
        FUZZ_CHECK(present == 0 || present == 1);
        int value = -1;
        FUZZ_CHECK(qmxSimGetMioProperty(a, qmEL_LOGIC, &value) == qmOK);
        FUZZ_CHECK(value == 0 || value == 1);
        const int erc = qmxCfgSetMioProperty(a, qmERC_ONTIME, 6);
        FUZZ_CHECK(erc == qmOK || KnownStatus(erc));
    }
    int present = 0;
    FUZZ_CHECK(qmxAdvGetAxisCapability(axes, qmCAP_MAN_EXT_LIMIT, &present) == qmERR_INVALID_AXIS);
    return 0;
}
