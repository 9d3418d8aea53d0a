#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "document/Converter.h"
#include "document/ZelFile.h"

namespace {

// An older-layout file whose every byte tells where it came from: byte i holds a value that differs
// from its neighbours and is never zero, so a misplaced or lost chunk shows.
std::vector<uint8_t> OlderFile(std::size_t size = kOlderZelFileSize) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(1 + (i * 7 + i / 251) % 255);
    return bytes;
}

// Where the older body's fields land in the current image, written out as the two layouts give them.
struct Field {
    std::size_t olderOffset, olderSize, currentOffset, currentSize;
};
std::vector<Field> LayoutTable() {
    std::vector<Field> t;
    t.push_back({0x000, 4, 0x000, 8});
    for (std::size_t d = 0; d < 16; ++d) {
        t.push_back({0x004 + 20 * d, 16, 0x008 + 24 * d, 16});
        t.push_back({0x014 + 20 * d, 4, 0x018 + 24 * d, 8});
    }
    t.push_back({0x144, 8, 0x188, 8});
    for (std::size_t d = 0; d < 16; ++d) {
        t.push_back({0x14C + 24 * d, 20, 0x190 + 32 * d, 24});
        t.push_back({0x160 + 24 * d, 4, 0x1A8 + 32 * d, 8});
    }
    t.push_back({0x2CC, 64, 0x390, 64});
    t.push_back({0x30C, 64, 0x3D0, 64});
    t.push_back({0x350, 86528, 0x410, 86528});
    t.push_back({0x15550, 676, 0x15610, 680});
    return t;
}

// The expected result for a source of any length: the fields the source holds, zeros elsewhere.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& src) {
    std::vector<uint8_t> out(kZelFileSize, 0);
    std::copy_n(src.begin(), std::min<std::size_t>(404, src.size()), out.begin());
    for (const Field& f : LayoutTable()) {
        const std::size_t from = 404 + f.olderOffset;
        for (std::size_t k = 0; k < f.olderSize && from + k < src.size(); ++k)
            out[404 + f.currentOffset + k] = src[from + k];
    }
    return out;
}

TEST(ConversionPlan, Has71CountedReadsOf88456BytesGiving88652) {
    int counted = 0;
    long reads = 0, writes = 0;
    for (const TConvChunk& c : ConversionPlan()) {
        counted += c.counted;
        reads += c.nRead;
        writes += c.nWrite;
        if (!c.counted) {
            EXPECT_EQ(c.nWrite, 0);
        }
    }
    EXPECT_EQ(counted, 71);
    EXPECT_EQ(reads, 88456);
    EXPECT_EQ(writes, 88652);
}

TEST(ConvertOlderLayout, CompleteSourceLandsFieldByField) {
    const auto src = OlderFile();
    int ok = -1;
    const auto out = ConvertOlderLayout(src, &ok);
    EXPECT_EQ(ok, 71);
    ASSERT_EQ(out.size(), 88652u);
    EXPECT_EQ(out, Expected(src));
}

TEST(ConvertOlderLayout, EdgesOfTheLayout) {
    const auto src = OlderFile();
    const auto out = ConvertOlderLayout(src, nullptr);
    const uint8_t* img = out.data() + 404;
    const uint8_t* body = src.data() + 404;
    // The header is copied unchanged (the read-back upgrades by its version).
    EXPECT_TRUE(std::equal(src.begin(), src.begin() + 404, out.begin()));
    // Motion record 3: 16 bytes at 0x050, then its 4-byte library value widened at 0x060.
    EXPECT_EQ(std::memcmp(img + 0x050, body + 0x004 + 60, 16), 0);
    EXPECT_EQ(std::memcmp(img + 0x060, body + 0x014 + 60, 4), 0);
    EXPECT_EQ(std::memcmp(img + 0x064, "\0\0\0\0", 4), 0);
    // Digital-I/O record 0: the 4 bytes after dwSdkInfo are zero.
    EXPECT_EQ(std::memcmp(img + 0x1A4, "\0\0\0\0", 4), 0);
    // The last 4 bytes of the image are zero.
    EXPECT_EQ(std::memcmp(img + 0x158B4, "\0\0\0\0", 4), 0);
}

TEST(ConvertOlderLayout, DroppedFieldAppearsNowhere) {
    auto src = OlderFile();
    const uint8_t marker[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    std::memcpy(src.data() + 404 + 0x34C, marker, 4);
    const auto out = ConvertOlderLayout(src, nullptr);
    EXPECT_EQ(std::search(out.begin(), out.end(), marker, marker + 4), out.end());
}

TEST(ConvertOlderLayout, ShortSourceCountsWholeReadsAndZeroFills) {
    // 1,000 bytes: the header, the motion map, the DIO head and DIO records 0 to 10.
    const auto src = OlderFile(1000);
    int ok = -1;
    const auto out = ConvertOlderLayout(src, &ok);
    EXPECT_EQ(ok, 1 + 1 + 32 + 1 + 22);
    ASSERT_EQ(out.size(), 88652u);
    EXPECT_EQ(out, Expected(src));
    const uint8_t* img = out.data() + 404;
    EXPECT_TRUE(
        std::all_of(img + 0x190 + 11 * 32, img + sizeof(TZelData_V2), [](uint8_t b) { return b == 0; }));
    EXPECT_NE(img[0x190 + 10 * 32], 0);
}

TEST(ConvertOlderLayout, PartChunkKeepsWhatItReadAndIsNotCounted) {
    const auto src = OlderFile(1000 + 10); // 10 bytes into DIO record 11
    int ok = -1;
    const auto out = ConvertOlderLayout(src, &ok);
    EXPECT_EQ(ok, 57);
    EXPECT_EQ(out, Expected(src));
    EXPECT_EQ(std::memcmp(out.data() + 404 + 0x190 + 11 * 32, src.data() + 1000, 10), 0);
}

TEST(ConvertOlderLayout, BytesBeyondTheOlderSizeAreNotRead) {
    auto src = OlderFile(kOlderZelFileSize + 300);
    int ok = -1;
    const auto out = ConvertOlderLayout(src, &ok);
    EXPECT_EQ(ok, 71);
    src.resize(kOlderZelFileSize);
    EXPECT_EQ(out, Expected(src));
}

TEST(ConvertOlderLayout, EmptySourceGivesZeroesAndNoCountedRead) {
    int ok = -1;
    const auto out = ConvertOlderLayout({}, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(out, std::vector<uint8_t>(88652, 0));
}

TEST(ConvertOlderFile, WritesTheConversion) {
    TempDir dir;
    const auto src = OlderFile();
    WriteAll(dir / "old.zel2", src);
    const ConvertFileResult r = ConvertOlderFile(dir / "old.zel2", dir / "new.zel2");
    EXPECT_EQ(r.status, ConvertStatus::Ok);
    EXPECT_EQ(r.okCount, 71);
    EXPECT_EQ(ReadAll(dir / "new.zel2"), Expected(src));
    EXPECT_EQ(r.written, Expected(src)); // what the caller takes as the result, unread
    EXPECT_EQ(ReadAll(dir / "old.zel2"), src);
}

TEST(ConvertOlderFile, RefusesTheSourceAsItsOwnDestination) {
    TempDir dir;
    const auto src = OlderFile();
    WriteAll(dir / "old.zel2", src);
    std::filesystem::create_directory(dir / "sub");
    for (const std::string& dst : {dir / "old.zel2", dir / "sub/../old.zel2"}) {
        const ConvertFileResult r = ConvertOlderFile(dir / "old.zel2", dst);
        EXPECT_EQ(r.status, ConvertStatus::SameFile) << dst;
        EXPECT_EQ(ReadAll(dir / "old.zel2"), src);
    }
}

TEST(ConvertOlderFile, SourceOfTheCurrentLayoutIsRefused) {
    // Only the size tells the layouts apart: a source of 88,652 bytes is no older-layout file, whatever
    // made it so since Open took it for one.
    TempDir dir;
    for (const std::size_t size : {std::size_t{88652}, std::size_t{88651}, std::size_t{88653}}) {
        SCOPED_TRACE(size);
        auto src = OlderFile(size);
        WriteAll(dir / "src.zel2", src);
        const ConvertFileResult r = ConvertOlderFile(dir / "src.zel2", dir / "dst.zel2");
        EXPECT_EQ(r.status == ConvertStatus::NotOlderLayout, size == 88652);
        EXPECT_EQ(std::filesystem::exists(dir / "dst.zel2"), size != 88652);
        EXPECT_EQ(ReadAll(dir / "src.zel2"), src);
        std::filesystem::remove(dir / "dst.zel2");
    }
}

TEST(ConvertOlderFile, MissingSourceWritesNothing) {
    TempDir dir;
    const ConvertFileResult r = ConvertOlderFile(dir / "gone.zel2", dir / "new.zel2");
    EXPECT_EQ(r.status, ConvertStatus::CannotOpenSource);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "new.zel2"));
    EXPECT_EQ(ConvertOlderFile(dir.path().string(), dir / "new.zel2").status,
              ConvertStatus::CannotOpenSource);
}

TEST(ConvertOlderFile, UnwritableDestinationIsReportedAndLeavesNoFile) {
    TempDir dir;
    WriteAll(dir / "old.zel2", OlderFile());
    const ConvertFileResult r = ConvertOlderFile(dir / "old.zel2", dir / "missing/new.zel2");
    EXPECT_EQ(r.status, ConvertStatus::CannotWriteDestination);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

} // namespace
