// The document reader with its version upgrade, fed any bytes as a document file.
// Properties: a regular file always reads; every byte of the image that the file holds arrives unchanged,
// except the three fields an older version's upgrade sets; bytes the file does not hold stay as they
// were; and the image written back is a whole 88,652-byte file with the current header.
#include <algorithm>
#include <cstring>
#include <memory>

#include "FuzzSupport.h"
#include "document/ZelFile.h"

namespace {
constexpr uint8_t kUntouched = 0xA5;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string in = fuzz::WriteScratch("in.zel2", data, size);
    auto image = std::make_unique<TZelData_V2>();
    std::memset(image.get(), kUntouched, sizeof *image);

    long fileSize = -1;
    std::string reason;
    FUZZ_CHECK(ReadZelFile(in, *image, &fileSize, &reason) == ZelReadResult::Ok);
    FUZZ_CHECK(fileSize == static_cast<long>(size));

    TZelFileHeader header{};
    std::memcpy(&header, data, std::min(size, sizeof header));
    const int32_t version = ZelVersion(header);
    // What the image must hold: the file's bytes, and the untouched pattern past its end; an older
    // version's upgrade may set three fields of every axis record, which are taken as they came.
    auto expected = std::make_unique<TZelData_V2>();
    std::memset(expected.get(), kUntouched, sizeof *expected);
    if (size > sizeof header)
        std::memcpy(expected.get(), data + sizeof header, std::min(size - sizeof header, sizeof *expected));
    if (version <= 0x20002) {
        for (int a = 0; a < kNumAxisRecords; ++a) {
            TZelAxisData& e = expected->AxisData[a];
            const TZelAxisData& got = image->AxisData[a];
            std::memcpy(&e.MaxSpeed, &got.MaxSpeed, sizeof e.MaxSpeed);
            std::memcpy(&e.ExtFlags, &got.ExtFlags, sizeof e.ExtFlags);
            std::memcpy(&e.HomePosClrMode, &got.HomePosClrMode, sizeof e.HomePosClrMode);
        }
    }
    FUZZ_CHECK(std::memcmp(image.get(), expected.get(), sizeof *image) == 0);

    const std::string out = fuzz::ScratchPath("out.zel2");
    FUZZ_CHECK(WriteZelFile(out, *image, &reason));
    const std::vector<uint8_t> written = fuzz::ReadAll(out);
    FUZZ_CHECK(written.size() == static_cast<std::size_t>(kZelFileSize));
    const TZelFileHeader current = CurrentFileHeader();
    FUZZ_CHECK(std::memcmp(written.data(), &current, sizeof current) == 0);
    FUZZ_CHECK(std::memcmp(written.data() + sizeof current, image.get(), sizeof *image) == 0);
    return 0;
}
