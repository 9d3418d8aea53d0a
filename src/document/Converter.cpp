/*
 * Turns an older-layout document into the current layout using a fixed plan of 72 copy steps built
 * at compile time. The static_asserts tie the plan to the header's constants, so a step that
 * breaks a count or a total stops the build. ConvertOlderLayout walks the plan over one
 * TZelConverter, which keeps the read position and the output across steps. ConvertOlderFile adds
 * the file checks, the read and the atomic write around it.
 */
#include "document/Converter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "document/AtomicFile.h"
#include "document/RegularFile.h"
#include "document/ZelFile.h"

namespace {

constexpr std::array<TConvChunk, 72> BuildPlan() {
    std::array<TConvChunk, 72> plan{};
    std::size_t i = 0;
    // Each entry is {nRead, nWrite, counted}; where nWrite exceeds nRead, as in {4, 8}, four
    // source bytes are followed by four zero bytes.
    plan[i++] = {404, 404, true}; // header, copied unchanged
    plan[i++] = {4, 8, true};     // motion map head
    for (int d = 0; d < 16; ++d) {
        plan[i++] = {16, 16, true}; // wDevId .. the bytes after nFirstAxis
        plan[i++] = {4, 8, true};   // pSdkInfo
    }
    plan[i++] = {8, 8, true}; // digital-I/O map head
    for (int d = 0; d < 16; ++d) {
        plan[i++] = {20, 24, true}; // wDevId .. dwSdkInfo
        plan[i++] = {4, 8, true};   // pSdkInfo
    }
    plan[i++] = {64, 64, true};       // input logic
    plan[i++] = {64, 64, true};       // output logic
    // This is the only uncounted step, so the 72 steps give the 71 counted reads that
    // kConvCountedReads expects.
    plan[i++] = {4, 0, false};        // no place in the current layout
    plan[i++] = {86528, 86528, true}; // the 64 axis records
    plan[i++] = {676, 680, true};     // general options
    return plan;
}

constexpr std::array<TConvChunk, 72> kPlan = BuildPlan();

constexpr int CountedReads() {
    int n = 0;
    for (const auto& c : kPlan)
        n += c.counted ? 1 : 0;
    return n;
}
constexpr long ReadTotal() {
    long n = 0;
    for (const auto& c : kPlan)
        n += c.nRead;
    return n;
}
constexpr long WriteTotal() {
    long n = 0;
    for (const auto& c : kPlan)
        n += c.nWrite;
    return n;
}
static_assert(CountedReads() == kConvCountedReads);
// The reads add up to 404+4+16*20+8+16*24+64+64+4+86528+676 = 88456, and the writes add up the
// same way to 88652.
static_assert(ReadTotal() == kOlderZelFileSize);
static_assert(WriteTotal() == kZelFileSize);

} // namespace

std::span<const TConvChunk> ConversionPlan() {
    return kPlan;
}

TZelConverter::TZelConverter(std::span<const uint8_t> source) : m_Source(source), m_ConvBuf(kConvBufSize, 0) {
    m_Output.reserve(kZelFileSize);
}

std::size_t TZelConverter::Read(int nRead) {
    // Clamping keeps a negative request at zero and every copy within the buffer; got is then cut
    // to what is left of the source, so a short source yields fewer bytes.
    const std::size_t want = static_cast<std::size_t>(std::clamp(nRead, 0, kConvBufSize));
    const std::size_t got = std::min(want, m_Source.size() - m_Pos);
    if (got > 0)  // an empty source has no data pointer to copy from
        std::memcpy(m_ConvBuf.data(), m_Source.data() + m_Pos, got);
    m_Pos += got;
    return got;
}

void TZelConverter::Convert(int nRead, int nWrite) {
    // Clearing first means that bytes a short read does not reach, and every byte beyond nRead,
    // are written as zeros.
    std::fill(m_ConvBuf.begin(), m_ConvBuf.end(), uint8_t{0});
    if (Read(nRead) == static_cast<std::size_t>(nRead))
        ++m_nConvOkCount;
    const std::size_t n = static_cast<std::size_t>(std::clamp(nWrite, 0, kConvBufSize));
    m_Output.insert(m_Output.end(), m_ConvBuf.begin(), m_ConvBuf.begin() + static_cast<std::ptrdiff_t>(n));
}

void TZelConverter::Skip(int nRead) {
    (void)Read(nRead);
}

std::vector<uint8_t> ConvertOlderLayout(std::span<const uint8_t> source, int* okCount) {
    // Bytes past the older size are ignored, so extra trailing data cannot shift the plan.
    TZelConverter conv(source.first(std::min<std::size_t>(source.size(), kOlderZelFileSize)));
    for (const TConvChunk& c : ConversionPlan()) {
        if (c.counted)
            conv.Convert(c.nRead, c.nWrite);
        else
            conv.Skip(c.nRead);
    }
    if (okCount)
        *okCount = conv.OkCount();
    return conv.Output();
}

ConvertFileResult ConvertOlderFile(const std::string& srcPath, const std::string& dstPath) {
    ConvertFileResult result;
    std::error_code ec;
    if (std::filesystem::equivalent(srcPath, dstPath, ec) && !ec) {
        result.status = ConvertStatus::SameFile;
        return result;
    }

    std::vector<uint8_t> bytes;
    long size = 0;
    // maxBytes caps only what is read; size is the file's own size, so a current-layout file is
    // still recognised below.
    if (!ReadRegularFile(srcPath, kOlderZelFileSize, bytes, &size, &result.reason)) {
        result.status = ConvertStatus::CannotOpenSource;
        return result;
    }
    // The source may have been replaced since Open found it older (New can write into its path).
    if (size == kZelFileSize) {
        result.status = ConvertStatus::NotOlderLayout;
        return result;
    }

    std::vector<uint8_t> out = ConvertOlderLayout(bytes, &result.okCount);
    const std::array<std::span<const uint8_t>, 1> parts{std::span<const uint8_t>(out)};
    if (!WriteFileAtomic(dstPath, parts, &result.reason)) {
        result.status = ConvertStatus::CannotWriteDestination;
        return result;
    }
    result.written = std::move(out);
    return result;
}
