/*
 * Checks document saving and loading. WriteZelFile must produce an 88652-byte file: a 404-byte
 * header area (2, 0, 3, 0, then zeros) followed by the image byte for byte. ReadZelFile must load
 * it back and apply the upgrade steps that the header's version selects. WriteFileAtomic is called
 * directly with a WriteOps whose write or close is swapped for a failing one; each failed save
 * must leave the old file in place and no temporary behind. Further tests cover links followed to
 * their final target, folders that cannot be written, and files too short to fill the image.
 */
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <memory>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "TestFiles.h"
#include "document/AtomicFile.h"
#include "document/ZelFile.h"

namespace {

// Starting from ResetZelStructure's defaults makes the written bytes known in advance.
std::unique_ptr<TZelData_V2> DefaultImage() {
    auto img = std::make_unique<TZelData_V2>();
    ResetZelStructure(*img);
    return img;
}

const uint8_t* Bytes(const TZelData_V2& img) { return reinterpret_cast<const uint8_t*>(&img); }

TEST(WriteZelFile, DefaultImageIsHeaderThenImage) {
    TempDir dir;
    auto img = DefaultImage();
    ASSERT_TRUE(WriteZelFile(dir / "a.zel2", *img));
    const auto bytes = ReadAll(dir / "a.zel2");
    // 88652 is 404 header bytes plus 88248, the size of TZelData_V2.
    ASSERT_EQ(bytes.size(), 88652u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 0);
    for (int i = 4; i < 404; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(std::memcmp(bytes.data() + 404, Bytes(*img), sizeof *img), 0);
    // Spot checks on the file itself, at the offsets the library reads.
    const std::size_t rec0 = 404 + 0x410, rec63 = rec0 + 63 * 0x548;
    // rec0 = 404 + 0x410 = 1444 is the first axis record. Records are 0x548 = 1352 bytes apart, so
    // rec63 = 1444 + 63 × 1352 = 86620.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[rec0])), "Axis0");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[rec63])), "Axis63");
    EXPECT_EQ(bytes[rec63 + 0x090], 4);
    EXPECT_EQ(bytes[rec63 + 0x094], 0x40);
    EXPECT_EQ(bytes[rec63 + 0x0DC], 0x41);
    // The log file name sits at file offset 404 + 0x1561E = 87986. The loop assumes a 662-byte
    // field that is zero after its 18 bytes of text and terminator.
    const std::size_t dlog = 404 + 0x1561E;
    EXPECT_EQ(std::memcmp(&bytes[dlog], "C:\\VarnMotion.log", 18), 0);
    for (std::size_t i = dlog + 18; i < dlog + 662; ++i)
        ASSERT_EQ(bytes[i], 0);
}

TEST(WriteZelFile, ReportsAFolderThatDoesNotExistOrCannotBeWritten) {
    TempDir dir;
    auto img = DefaultImage();
    std::string reason;
    EXPECT_FALSE(WriteZelFile(dir / "missing/a.zel2", *img, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(WriteZelFile(dir.path().string(), *img, &reason));  // a directory as the target
    // The read-only folder check applies only to a non-root user; for root the branch below tries
    // /proc instead.
    if (::geteuid() != 0) {  // root writes anywhere
        ::mkdir((dir / "ro").c_str(), 0555);
        EXPECT_FALSE(WriteZelFile(dir / "ro/a.zel2", *img, &reason));
    } else {
        // Root passes the permission bits, but not a folder of the process filesystem.
        struct statfs fs {};
        // The check runs only when PROC_SUPER_MAGIC confirms /proc is the process filesystem,
        // where even root cannot create a file.
        if (::statfs("/proc", &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
            reason.clear();
            EXPECT_FALSE(WriteZelFile("/proc/zeltest.zel2", *img, &reason));
            EXPECT_FALSE(reason.empty());
        }
    }
}

// A write that fails after a given number of bytes, as a full disk would.
std::size_t g_budget = 0;
// g_budget is how many more bytes writes may pass; at 0 every write fails with ENOSPC. A larger
// request writes only what is left: with a budget of 404, a 100000-byte request writes 404 bytes,
// and the next request gets ENOSPC.
ssize_t FailingWrite(int fd, const void* buf, std::size_t count) {
    if (g_budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t n = std::min(count, g_budget);
    g_budget -= n;
    return ::write(fd, buf, n);
}
// The descriptor is really closed first, so nothing leaks, and only then is EIO reported as a
// failed close.
int FailingClose(int fd) {
    ::close(fd);
    errno = EIO;
    return -1;
}

TEST(WriteFileAtomic, InterruptedWriteLeavesThePreviousFileAsItWas) {
    TempDir dir;
    const std::string path = dir / "keep.zel2";
    auto img = DefaultImage();
    ASSERT_TRUE(WriteZelFile(path, *img));
    const auto before = ReadAll(path);

    // 100000 bytes is more than any budget, so every run stops partway through.
    const std::vector<uint8_t> big(100000, 0xEE);
    const std::array<std::span<const uint8_t>, 1> parts{std::span(big)};
    // Budget 0 fails on the first write; budgets 404 and 50000 fail after a partial write. Each
    // run must report ENOSPC and leave the saved file as it was.
    for (std::size_t budget : {std::size_t{0}, std::size_t{404}, std::size_t{50000}}) {
        g_budget = budget;
        WriteOps ops = DefaultWriteOps();
        ops.write = &FailingWrite;
        std::string reason;
        EXPECT_FALSE(WriteFileAtomic(path, parts, &reason, ops)) << budget;
        EXPECT_EQ(reason, std::strerror(ENOSPC));
        EXPECT_EQ(ReadAll(path), before) << budget;
    }
    // Here only close fails, after the data has gone through the unchanged write, and the file
    // must still not be replaced.
    WriteOps ops = DefaultWriteOps();
    ops.close = &FailingClose;
    EXPECT_FALSE(WriteFileAtomic(path, parts, nullptr, ops));
    EXPECT_EQ(ReadAll(path), before);
    // No temporary file is left behind.
    int entries = 0;
    // After the four failed saves, keep.zel2 must be the only entry in the folder.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(WriteFileAtomic, WritesThroughASymbolicLinkToItsTarget) {
    // A document reached through a link is saved into the file the link names, as writing the path in
    // place would; the link itself stays a link.
    TempDir dir;
    auto img = DefaultImage();
    ::mkdir((dir / "real").c_str(), 0777);
    WriteAll(dir / "real/doc.zel2", {1, 2, 3});
    // A relative link target is resolved from the link's own folder, so hop leads to
    // dir/real/doc.zel2.
    ASSERT_EQ(::symlink("real/doc.zel2", (dir / "hop").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "hop").c_str(), (dir / "link.zel2").c_str()), 0); // a link to a link
    ASSERT_TRUE(WriteZelFile(dir / "link.zel2", *img));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.zel2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "hop"));
    // The old 3 bytes at the final target are replaced by a full 88652-byte document.
    EXPECT_EQ(ReadAll(dir / "real/doc.zel2").size(), 88652u);

    // A link whose target does not exist yet: the target is created.
    ASSERT_EQ(::symlink("real/new.zel2", (dir / "dangling.zel2").c_str()), 0);
    // real/new.zel2 does not exist yet; the save must create it through the link rather than
    // replace the link with a file.
    ASSERT_TRUE(WriteZelFile(dir / "dangling.zel2", *img));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.zel2"));
    EXPECT_EQ(ReadAll(dir / "real/new.zel2").size(), 88652u);

    // A loop of links cannot be written and is reported.
    ASSERT_EQ(::symlink("loop2", (dir / "loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", (dir / "loop2").c_str()), 0);
    std::string reason;
    // loop1 and loop2 point at each other, so resolving fails with ELOOP and the link is left in
    // place.
    EXPECT_FALSE(WriteZelFile(dir / "loop1", *img, &reason));
    EXPECT_EQ(reason, std::strerror(ELOOP));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop1"));
}

// The version upgrade, per header version: which of the three steps took effect.
struct UpgradeCase {
    const char* name;
    uint8_t header[4];
    // The steps the version should trigger: MaxSpeed back to 655350, the 0x780 bits of ExtFlags
    // cleared, and HomePosClrMode set to 0.
    bool maxSpeedReset, limitOffCleared, clrModeCleared;
};

class ReadZelFileUpgrade : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(ReadZelFileUpgrade, AppliesEveryLaterStep) {
    const UpgradeCase& c = GetParam();
    TempDir dir;
    auto src = DefaultImage();
    // Every record gets values that each step would change: 1234 for MaxSpeed, 0x41 | 0x780 =
    // 0x7C1 for ExtFlags, and 2 for HomePosClrMode.
    for (auto& a : src->AxisData) {
        a.MaxSpeed = 1234.0;
        a.ExtFlags = 0x41 | 0x780;
        a.HomePosClrMode = 2;
    }
    // Bytes 4 to 403 hold 0xCC rather than zero, so the result must depend only on the first 4
    // header bytes.
    std::vector<uint8_t> file(404 + sizeof *src, 0xCC);  // reserved header bytes are ignored whatever they hold
    std::memcpy(file.data(), c.header, 4);
    std::memcpy(file.data() + 404, Bytes(*src), sizeof *src);
    WriteAll(dir / "v.zel2", file);

    auto img = std::make_unique<TZelData_V2>();
    long size = -1;
    ASSERT_EQ(ReadZelFile(dir / "v.zel2", *img, &size), ZelReadResult::Ok);
    EXPECT_EQ(size, 88652);
    for (const auto& a : img->AxisData) {
        EXPECT_EQ(a.MaxSpeed, c.maxSpeedReset ? 655350.0 : 1234.0);
        EXPECT_EQ(a.ExtFlags, c.limitOffCleared ? 0x41u : 0x7C1u);
        EXPECT_EQ(a.HomePosClrMode, c.clrModeCleared ? 0 : 2);
    }
}

// The rows show each step applies below a given version. MaxSpeed resets below 2.1, the 0x780 bits
// clear below 2.2, and HomePosClrMode clears below 2.3. From 2.3 on, 3.0 included, nothing
// changes. A major of 0xFF 0xFF gets all three steps, like 1.9.
INSTANTIATE_TEST_SUITE_P(Versions, ReadZelFileUpgrade,
                         ::testing::Values(UpgradeCase{"v2_0", {2, 0, 0, 0}, true, true, true},
                                           UpgradeCase{"v2_1", {2, 0, 1, 0}, false, true, true},
                                           UpgradeCase{"v2_2", {2, 0, 2, 0}, false, false, true},
                                           UpgradeCase{"v2_3", {2, 0, 3, 0}, false, false, false},
                                           UpgradeCase{"v2_4", {2, 0, 4, 0}, false, false, false},
                                           UpgradeCase{"v3_0", {3, 0, 0, 0}, false, false, false},
                                           UpgradeCase{"major_ffff", {0xFF, 0xFF, 3, 0}, true, true, true},
                                           UpgradeCase{"v1_9", {1, 0, 9, 0}, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadZelFile, ShortFileFillsOnlyTheFirstPartOfTheImage) {
    TempDir dir;
    // 88456 bytes leaves 88456 − 404 = 88052 image bytes, which is 196 short of the 88248-byte
    // image.
    std::vector<uint8_t> file(88456);
    file[0] = 2;
    file[2] = 3;
    for (std::size_t i = 404; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 7);
    WriteAll(dir / "old.zel", file);

    auto img = std::make_unique<TZelData_V2>();
    std::memset(img.get(), 0x9D, sizeof *img);
    long size = 0;
    ASSERT_EQ(ReadZelFile(dir / "old.zel", *img, &size), ZelReadResult::Ok);
    EXPECT_EQ(size, 88456);
    EXPECT_EQ(std::memcmp(Bytes(*img), file.data() + 404, 88052), 0);
    // The 196 bytes the file does not reach keep their 0x9D fill.
    for (std::size_t i = 88052; i < sizeof(TZelData_V2); ++i)
        ASSERT_EQ(Bytes(*img)[i], 0x9D) << i;
}

TEST(ReadZelFile, TinyFilesReadNothingBeyondTheirEnd) {
    // The missing header bytes count as zero, so a header cut short still selects the upgrade steps.
    struct Case {
        std::vector<uint8_t> bytes;
        bool maxSpeedReset;
    };
    // The empty file and the 1-byte file read as major 0 and major 1, so MaxSpeed is reset. The
    // bytes 2, 0, 1 read as version 2.1, so MaxSpeed is kept.
    const Case cases[] = {{{}, true}, {{0x01}, true}, {{0x02, 0x00, 0x01}, false}};
    TempDir dir;
    for (const Case& c : cases) {
        WriteAll(dir / "t", c.bytes);
        auto img = std::make_unique<TZelData_V2>();
        ResetZelStructure(*img);
        for (auto& a : img->AxisData) {
            a.MaxSpeed = 1.5;
            a.ExtFlags = 0x7C1;
        }
        long size = -1;
        ASSERT_EQ(ReadZelFile(dir / "t", *img, &size), ZelReadResult::Ok);
        EXPECT_EQ(size, static_cast<long>(c.bytes.size()));
        EXPECT_EQ(img->AxisData[9].MaxSpeed, c.maxSpeedReset ? 655350.0 : 1.5);
        // All three versions are below 2.2, so ExtFlags loses its 0x780 bits in every case.
        EXPECT_EQ(img->AxisData[9].ExtFlags, 0x41u);
        EXPECT_STREQ(img->AxisData[9].Name, "Axis9");  // no image byte came from the file
    }
}

TEST(ReadZelFile, MissingFileOrDirectoryCannotBeOpened) {
    TempDir dir;
    auto img = DefaultImage();
    auto before = DefaultImage();
    std::string reason;
    // A missing file and a folder both give CannotOpen, and a null reason pointer is accepted.
    EXPECT_EQ(ReadZelFile(dir / "none.zel2", *img, nullptr, &reason), ZelReadResult::CannotOpen);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadZelFile(dir.path().string(), *img, nullptr), ZelReadResult::CannotOpen);
    // Neither failed read may change a single byte of the image.
    EXPECT_EQ(std::memcmp(img.get(), before.get(), sizeof *img), 0);
}

TEST(ReadZelFile, RoundTripKeepsEveryByte) {
    TempDir dir;
    auto img = std::make_unique<TZelData_V2>();
    for (std::size_t i = 0; i < sizeof *img; ++i)
        reinterpret_cast<uint8_t*>(img.get())[i] = static_cast<uint8_t>(i * 13 + 1);
    ASSERT_TRUE(WriteZelFile(dir / "r.zel2", *img));
    auto back = std::make_unique<TZelData_V2>();
    ASSERT_EQ(ReadZelFile(dir / "r.zel2", *back, nullptr), ZelReadResult::Ok);
    EXPECT_EQ(std::memcmp(img.get(), back.get(), sizeof *img), 0);
}

} // namespace
