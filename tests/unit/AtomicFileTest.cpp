// The whole-or-nothing writer under hostile conditions: targets the user may not write, the longest file
// names, saves killed half-way, and the flushes that make a save survive a power cut.
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileConditions.h"
#include "TestFiles.h"
#include "document/AtomicFile.h"
#include "document/ZelFile.h"

namespace {

const std::vector<uint8_t> kOld{1, 2, 3, 4};
const std::vector<uint8_t> kNew(5000, 0xA5);

bool Write(const std::string& path, std::string* reason = nullptr, const WriteOps& ops = DefaultWriteOps()) {
    const std::array<std::span<const uint8_t>, 1> parts{std::span(kNew)};
    return WriteFileAtomic(path, parts, reason, ops);
}

std::set<std::string> Entries(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.insert(e.path().filename().string());
    return names;
}

mode_t Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool SupportsUnnamedFiles(const TempDir& dir) {
    const int fd = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

TEST(WriteFileAtomic, TargetTheUserMayNotWriteIsRefusedWithTheSystemsReason) {
    // The folder may be written, the file may not: the file stays as it was, with its mode, and nothing
    // is left beside it. Run as root, the test acts as an ordinary user for this.
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TempDir dir;
        filetest::OrdinaryUser user({dir.path().string()});
        if (!user.active())
            GTEST_SKIP() << "cannot act as an ordinary user";
        const std::string path = dir / "ro.zel2";
        WriteAll(path, kOld);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        ::symlink("ro.zel2", (dir / "link.zel2").c_str());

        WriteOps ops = DefaultWriteOps();
        ops.unnamedTemp = unnamed;
        for (const std::string& target : {path, dir / "link.zel2"}) {
            std::string reason;
            EXPECT_FALSE(Write(target, &reason, ops)) << target;
            EXPECT_EQ(reason, std::strerror(EACCES));
        }
        EXPECT_EQ(ReadAll(path), kOld);
        EXPECT_EQ(Mode(path), 0444u);
        EXPECT_EQ(Entries(dir), (std::set<std::string>{"ro.zel2", "link.zel2"}));
    }
}

TEST(WriteFileAtomic, ImmutableTargetIsRefusedBeforeAnythingIsWritten) {
    // Not even root may change an immutable file.
    TempDir dir;
    const std::string path = dir / "fixed.zel2";
    WriteAll(path, kOld);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!set) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a file immutable here";
    }
    std::string reason;
    const bool written = Write(path, &reason);
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, std::strerror(EPERM));
    EXPECT_EQ(ReadAll(path), kOld);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"fixed.zel2"});
}

TEST(WriteFileAtomic, NamesOfTheLongestLengthAreWritten) {
    // The temporary file has a short name of its own, so any name the folder takes can be saved.
    TempDir dir;
    const std::string name = std::string(250, 'n') + ".zel2";
    ASSERT_EQ(name.size(), 255u);
    for (const bool unnamed : {true, false}) {
        WriteOps ops = DefaultWriteOps();
        ops.unnamedTemp = unnamed;
        std::string reason;
        EXPECT_TRUE(Write(dir / name, &reason, ops)) << reason;
        EXPECT_EQ(ReadAll(dir / name), kNew);
        EXPECT_EQ(Entries(dir), std::set<std::string>{name});
        ::unlink((dir / name).c_str()); // the second round creates it again
    }
    // And a whole document under such a name, first created, then replaced.
    auto img = std::make_unique<TZelData_V2>();
    ResetZelStructure(*img);
    ASSERT_TRUE(WriteZelFile(dir / name, *img));
    ASSERT_TRUE(WriteZelFile(dir / name, *img));
    EXPECT_EQ(ReadAll(dir / name).size(), 88652u);
}

TEST(WriteFileAtomic, KeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    WriteAll(dir / "shared.zel2", kOld);
    ASSERT_EQ(::chmod((dir / "shared.zel2").c_str(), 0640), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const bool unnamed : {true, false}) {
        WriteOps ops = DefaultWriteOps();
        ops.unnamedTemp = unnamed;
        const std::string fresh = dir / (unnamed ? "new1.zel2" : "new2.zel2");
        ASSERT_TRUE(Write(dir / "shared.zel2", nullptr, ops));
        ASSERT_TRUE(Write(fresh, nullptr, ops));
        EXPECT_EQ(Mode(dir / "shared.zel2"), 0640u);
        EXPECT_EQ(Mode(fresh), 0666u & ~mask);
    }
}

// A save killed after its writes and before the replacement (the flush of the new file is the last step
// before it).
int KillAtFlush(int) {
    ::raise(SIGKILL);
    return 0;
}

TEST(WriteFileAtomic, SaveKilledBeforeTheReplacementLeavesNoFileBesideTheTarget) {
    TempDir dir;
    if (!SupportsUnnamedFiles(dir))
        GTEST_SKIP() << "the file system has no unnamed files";
    WriteAll(dir / "doc.zel2", kOld);
    for (const bool existing : {true, false}) {
        const std::string target = dir / (existing ? "doc.zel2" : "fresh.zel2");
        const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(10), [&] {
            WriteOps ops = DefaultWriteOps();
            ops.fsync = &KillAtFlush;
            return Write(target, nullptr, ops) ? 0 : 1;
        });
        ASSERT_EQ(run.signal, SIGKILL) << target;
    }
    EXPECT_EQ(Entries(dir), std::set<std::string>{"doc.zel2"});
    EXPECT_EQ(ReadAll(dir / "doc.zel2"), kOld);
}

TEST(WriteFileAtomic, WithoutUnnamedFilesAKilledSaveLeavesOneHiddenRecognisableFile) {
    TempDir dir;
    WriteAll(dir / "doc.zel2", kOld);
    const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(10), [&] {
        WriteOps ops = DefaultWriteOps();
        ops.fsync = &KillAtFlush;
        ops.unnamedTemp = false;
        return Write(dir / "doc.zel2", nullptr, ops) ? 0 : 1;
    });
    ASSERT_EQ(run.signal, SIGKILL);
    const std::set<std::string> names = Entries(dir);
    ASSERT_EQ(names.size(), 2u);
    const std::string left = *names.begin(); // '.' sorts before 'd'
    EXPECT_EQ(left.rfind(kTempFilePrefix, 0), 0u) << left;
    EXPECT_LE(left.size(), 20u);
    EXPECT_EQ(ReadAll(dir / "doc.zel2"), kOld);
}

// Every flush, with what the target held at that moment.
struct Flush {
    bool folder;
    std::vector<uint8_t> target;
};
std::vector<Flush> g_flushes;
std::string g_flushTarget;
int RecordingFsync(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    g_flushes.push_back({S_ISDIR(st.st_mode), ReadAll(g_flushTarget)});
    return ::fsync(fd);
}

TEST(WriteFileAtomic, FlushesTheNewFileThenItsFolderAfterTheReplacement) {
    TempDir dir;
    g_flushTarget = dir / "doc.zel2";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        WriteAll(g_flushTarget, kOld);
        g_flushes.clear();
        WriteOps ops = DefaultWriteOps();
        ops.fsync = &RecordingFsync;
        ops.unnamedTemp = unnamed;
        ASSERT_TRUE(Write(g_flushTarget, nullptr, ops));
        ASSERT_EQ(g_flushes.size(), 2u);
        EXPECT_FALSE(g_flushes[0].folder);
        EXPECT_EQ(g_flushes[0].target, kOld);
        EXPECT_TRUE(g_flushes[1].folder);
        EXPECT_EQ(g_flushes[1].target, kNew);
    }
}

} // namespace
