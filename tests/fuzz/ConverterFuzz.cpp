// The older-layout converter, fed any bytes as an older-layout file, in memory and through its file.
// Properties: the result is always 88,652 bytes; it reports all 71 counted reads exactly when the source
// holds every byte the plan reads (so the user sees "Conversion success!" for a whole file and
// "Conversion Failure!" for any shorter one); bytes past the older layout change nothing; and the file
// conversion writes exactly what the conversion in memory gives, refusing only a file of the current
// layout's size.
#include "FuzzSupport.h"
#include "document/Converter.h"
#include "document/ZelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::size_t planned = 0, lastCounted = 0;
    for (const TConvChunk& c : ConversionPlan()) {
        planned += c.nRead;
        if (c.counted)
            lastCounted = planned;
    }
    FUZZ_CHECK(planned == static_cast<std::size_t>(kOlderZelFileSize));

    const std::span<const uint8_t> source(data, size);
    int ok = -1;
    const std::vector<uint8_t> out = ConvertOlderLayout(source, &ok);
    FUZZ_CHECK(out.size() == static_cast<std::size_t>(kZelFileSize));
    FUZZ_CHECK(ok >= 0 && ok <= kConvCountedReads);
    FUZZ_CHECK((ok == kConvCountedReads) == (size >= lastCounted));

    if (size > planned) {
        int okCut = -1;
        FUZZ_CHECK(ConvertOlderLayout(source.first(planned), &okCut) == out && okCut == ok);
    }

    const std::string src = fuzz::WriteScratch("older.zel2", data, size);
    const std::string dst = fuzz::ScratchPath("converted.zel2");
    const ConvertFileResult r = ConvertOlderFile(src, dst);
    // A file of the current layout's size is refused as no older-layout file; any other is converted.
    if (size == static_cast<std::size_t>(kZelFileSize)) {
        FUZZ_CHECK(r.status == ConvertStatus::NotOlderLayout);
    } else {
        FUZZ_CHECK(r.status == ConvertStatus::Ok);
        FUZZ_CHECK(r.okCount == ok);
        FUZZ_CHECK(fuzz::ReadAll(dst) == out);
    }
    return 0;
}
