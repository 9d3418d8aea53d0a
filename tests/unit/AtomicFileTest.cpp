// The whole-or-nothing writer under hostile conditions: targets the user may not write, the longest file
// names, saves killed half-way, and the flushes that make a save survive a power cut.
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <linux/fs.h>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "FileConditions.h"
#include "TestFiles.h"
#include "document/AtomicFile.h"
#include "document/RegularFile.h"
#include "document/ZelFile.h"

namespace {

const std::vector<uint8_t> kOld{1, 2, 3, 4};
const std::vector<uint8_t> kNew(5000, 0xA5);

bool Write(const std::string& path, std::string* reason = nullptr, const WriteOps& ops = DefaultWriteOps(),
           WriteStep* step = nullptr) {
    const std::array<std::span<const uint8_t>, 1> parts{std::span(kNew)};
    return WriteFileAtomic(path, parts, reason, ops, step);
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

std::size_t g_writeBudget = 0;
ssize_t WriteUntilFull(int fd, const void* buf, std::size_t count) {
    if (g_writeBudget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t n = std::min(count, g_writeBudget);
    g_writeBudget -= n;
    return ::write(fd, buf, n);
}
// A save killed at one of its steps: the n-th call of one operation raises SIGKILL.
enum class Op { Write, Fsync, Close, Rename };
Op g_killOp = Op::Write;
int g_killCall = 1;
int g_calls = 0;
void CountAndMaybeDie(Op op) {
    if (op == g_killOp && ++g_calls == g_killCall)
        ::raise(SIGKILL);
}
ssize_t KillingWrite(int fd, const void* buf, std::size_t n) {
    CountAndMaybeDie(Op::Write);
    return ::write(fd, buf, n);
}
int KillingFsync(int fd) {
    CountAndMaybeDie(Op::Fsync);
    return ::fsync(fd);
}
int KillingClose(int fd) {
    CountAndMaybeDie(Op::Close);
    return ::close(fd);
}
int KillingRename(int oldDir, const char* oldName, int newDir, const char* newName) {
    CountAndMaybeDie(Op::Rename);
    return ::renameat(oldDir, oldName, newDir, newName);
}

bool IsHiddenTemporary(const std::string& name) {
    return name.size() == kTempFileNameLength && name.rfind(kTempFilePrefix, 0) == 0;
}

TEST(WriteFileAtomic, SaveKilledAtAnyStepLeavesTheOldFileAndAtMostOneHiddenFileTheNextSaveRemoves) {
    struct KillPoint {
        const char* name;
        bool unnamed;  // an unnamed temporary file first
        bool existing; // the target exists
        Op op;
        int call;
        bool leavesHidden; // a hidden temporary file stays behind
        bool targetIsNew;  // the target already holds the new contents
    };
    const KillPoint points[] = {
        {"unnamed file, at its flush", true, true, Op::Fsync, 1, false, false},
        {"unnamed file for a new target, at its flush", true, false, Op::Fsync, 1, false, false},
        {"unnamed file, named but not yet closed", true, true, Op::Close, 1, true, false},
        {"unnamed file, named and about to replace the target", true, true, Op::Rename, 1, true, false},
        {"named file, at its first write", false, true, Op::Write, 1, true, false},
        {"named file, at its flush", false, true, Op::Fsync, 1, true, false},
        {"named file, about to replace the target", false, true, Op::Rename, 1, true, false},
        {"after the replacement, at the folder's flush", false, true, Op::Fsync, 2, false, true},
    };
    for (const KillPoint& k : points) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        if (k.unnamed && !SupportsUnnamedFiles(dir)) {
            std::cout << "skipped (the file system has no unnamed files): " << k.name << "\n";
            continue;
        }
        const std::string target = dir / "doc.zel2";
        if (k.existing)
            WriteAll(target, kOld);
        const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(10), [&] {
            g_killOp = k.op;
            g_killCall = k.call;
            g_calls = 0;
            WriteOps ops = DefaultWriteOps();
            ops.write = &KillingWrite;
            ops.fsync = &KillingFsync;
            ops.close = &KillingClose;
            ops.renameat = &KillingRename;
            ops.unnamedTemp = k.unnamed;
            return Write(target, nullptr, ops) ? 0 : 1;
        });
        ASSERT_EQ(run.signal, SIGKILL);

        std::set<std::string> names = Entries(dir);
        std::size_t hidden = 0;
        for (const std::string& n : names)
            hidden += IsHiddenTemporary(n) ? 1 : 0;
        EXPECT_EQ(hidden, k.leavesHidden ? 1u : 0u);
        EXPECT_EQ(names.size(), hidden + (k.existing ? 1 : 0));
        if (k.existing) {
            EXPECT_EQ(ReadAll(target), k.targetIsNew ? kNew : kOld);
        }

        // The next save of any file in that folder takes away what the killed one left.
        ASSERT_TRUE(Write(dir / "other.zel2"));
        names = Entries(dir);
        names.erase("other.zel2");
        EXPECT_EQ(names, k.existing ? std::set<std::string>{"doc.zel2"} : std::set<std::string>{});
    }
}

TEST(WriteFileAtomic, RemovesOnlyItsOwnStaleTemporaryFiles) {
    // Beside a stale temporary file, everything that merely looks like one stays: other names, what is
    // not a regular file, another user's file, and the file of a save that is still running (it holds
    // its file locked).
    TempDir dir;
    const auto make = [&](const std::string& name) { WriteAll(dir / name, kOld); };
    make(".ZelBuilder-Stale1");
    const std::set<std::string> kept = {".ZelBuilder-abc",    ".ZelBuilder-abcdefg", ".ZelBuilder-ab-def",
                                        ".ZelBuilder-ab def", "ZelBuilder-abcdef",   ".zelbuilder-abcdef",
                                        ".ZelBuilder-Folder", ".ZelBuilder-Link12",  ".ZelBuilder-Fifo12",
                                        ".ZelBuilder-Live12", ".ZelBuilder-Other1",  "doc.zel2"};
    for (const char* name :
         {".ZelBuilder-abc", ".ZelBuilder-abcdefg", ".ZelBuilder-ab-def", ".ZelBuilder-ab def",
          "ZelBuilder-abcdef", ".zelbuilder-abcdef", ".ZelBuilder-Live12", "doc.zel2"})
        make(name);
    ASSERT_EQ(::mkdir((dir / ".ZelBuilder-Folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("doc.zel2", (dir / ".ZelBuilder-Link12").c_str()), 0);
    ASSERT_TRUE(filetest::MakeFifo(dir / ".ZelBuilder-Fifo12"));
    make(".ZelBuilder-Other1");
    const bool root = ::geteuid() == 0;
    if (root) { // only root can make a file that another user owns
        ASSERT_EQ(::chown((dir / ".ZelBuilder-Other1").c_str(), 65534, 65534), 0);
    }
    const int live = ::open((dir / ".ZelBuilder-Live12").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_TRUE(Write(dir / "doc.zel2"));
    ::close(live);
    std::set<std::string> expected = kept;
    if (!root)
        expected.erase(".ZelBuilder-Other1"); // the user's own after all
    std::set<std::string> names = Entries(dir);
    if (!root)
        names.erase(".ZelBuilder-Other1");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ReadAll(dir / "doc.zel2"), kNew);

    // A file of the user's that has such a name is not taken away by its own save: one that fails
    // leaves it as it was.
    make(".ZelBuilder-Mine12");
    g_writeBudget = 0;
    WriteOps full = DefaultWriteOps();
    full.write = &WriteUntilFull;
    EXPECT_FALSE(Write(dir / ".ZelBuilder-Mine12", nullptr, full));
    EXPECT_EQ(ReadAll(dir / ".ZelBuilder-Mine12"), kOld);
}

// What a file is beyond its bytes.
struct Identity {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t ino;
    nlink_t links;
};
Identity IdentityOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777), st.st_ino, st.st_nlink};
}

// A group of the user's other than the current one; 0 when there is none.
gid_t AnotherGroupOfTheUser() {
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] != ::getegid())
            return groups[i];
    return 0;
}

// A target in a situation where saving must keep the file what it is: its owner, group, permissions and
// links. Some situations need root to be set up (a file of another user); in some the save runs as an
// ordinary user.
struct Situation {
    const char* name;
    bool needsRoot;
    bool asOrdinaryUser;
    // Makes the target in `dir` and returns its path; "" when it cannot be made here.
    std::string (*make)(const TempDir& dir);
    bool inPlace; // the file itself is written, rather than replaced
};

constexpr uid_t kOtherId = 65533;

const Situation kSituations[] = {
    {"a writable file in a folder the user may not write", false, true,
     [](const TempDir& dir) {
         ::mkdir((dir / "locked").c_str(), 0755);
         const std::string path = dir / "locked/doc.zel2";
         WriteAll(path, kOld);
         ::chmod(path.c_str(), 0644);
         if (::geteuid() == 0 &&
             ::chown(path.c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId))
             return std::string();
         ::chmod((dir / "locked").c_str(), 0555);
         return path;
     },
     true},
    {"another user's writable file in a sticky folder", true, true,
     [](const TempDir& dir) {
         ::mkdir((dir / "shared").c_str(), 0755);
         ::chmod((dir / "shared").c_str(), 01777);
         const std::string path = dir / "shared/doc.zel2";
         WriteAll(path, kOld);
         ::chmod(path.c_str(), 0666);
         return ::chown(path.c_str(), kOtherId, kOtherId) == 0 ? path : std::string();
     },
     true},
    {"another user's file, saved by root", true, false,
     [](const TempDir& dir) {
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         ::chmod(path.c_str(), 0640);
         return ::chown(path.c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId) == 0 ? path
                                                                                                     : "";
     },
     false},
    {"another user's set-user-ID file, saved by root", true, false,
     [](const TempDir& dir) {
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         if (::chown(path.c_str(), kOtherId, kOtherId) != 0)
             return std::string();
         ::chmod(path.c_str(), 06750);
         return path;
     },
     false},
    {"a file of another group of the user's", false, false,
     [](const TempDir& dir) {
         const gid_t group = ::geteuid() == 0 ? kOtherId : AnotherGroupOfTheUser();
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         ::chmod(path.c_str(), 0660);
         return group != 0 && ::chown(path.c_str(), static_cast<uid_t>(-1), group) == 0 ? path : "";
     },
     false},
    {"a file with another hard link", false, false,
     [](const TempDir& dir) {
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         return ::link(path.c_str(), (dir / "twin.zel2").c_str()) == 0 ? path : "";
     },
     true},
};

void PrintTo(const Situation& s, std::ostream* os) {
    *os << s.name;
}

class SaveKeepsTheFile : public ::testing::TestWithParam<Situation> {};

TEST_P(SaveKeepsTheFile, OwnerGroupPermissionsAndLinks) {
    const Situation& s = GetParam();
    if (s.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can set this up";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TempDir dir;
        const std::string path = s.make(dir);
        if (path.empty())
            GTEST_SKIP() << "cannot be set up here";
        const std::string folder = std::filesystem::path(path).parent_path().string();
        const Identity before = IdentityOf(path);
        const std::set<std::string> entriesBefore = Entries(dir);
        {
            // As root, the ordinary user may pass through the test's folder.
            std::optional<filetest::OrdinaryUser> user;
            if (s.asOrdinaryUser) {
                user.emplace(std::initializer_list<std::string>{dir.path().string()});
                if (!user->active())
                    GTEST_SKIP() << "cannot act as an ordinary user";
            }
            WriteOps ops = DefaultWriteOps();
            ops.unnamedTemp = unnamed;
            std::string reason;
            EXPECT_TRUE(Write(path, &reason, ops)) << reason;
        }
        EXPECT_EQ(ReadAll(path), kNew);
        const Identity after = IdentityOf(path);
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.gid, before.gid);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.links, before.links);
        if (s.inPlace) {
            EXPECT_EQ(after.ino, before.ino);
        }
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path() != path && IdentityOf(e.path()).ino == before.ino) {
                EXPECT_EQ(ReadAll(e.path()), kNew) << "another link of the file: " << e.path();
            }
        EXPECT_EQ(Entries(dir), entriesBefore);
        ::chmod(folder.c_str(), 0700); // so that the folder can be removed
    }
}

INSTANTIATE_TEST_SUITE_P(Situations, SaveKeepsTheFile, ::testing::ValuesIn(kSituations),
                         [](const ::testing::TestParamInfo<Situation>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// A replacement the folder refuses with the given error.
int g_renameError = 0;
int RefusedRename(int, const char*, int, const char*) {
    errno = g_renameError;
    return -1;
}

TEST(WriteFileAtomic, WritesInPlaceOnlyWhereTheFolderRefusesTheReplacement) {
    // A target mounted over another file cannot be replaced (EBUSY), nor another user's file in a sticky
    // folder (EPERM); the file itself may still be written. Any other error keeps the old file whole.
    const struct {
        int err;
        bool inPlace;
    } cases[] = {{EBUSY, true}, {EPERM, true}, {EACCES, true}, {ENOSPC, false}, {EIO, false}, {EXDEV, false}};
    for (const auto& c : cases) {
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(std::string(std::strerror(c.err)) + (unnamed ? ", unnamed" : ", named"));
            TempDir dir;
            const std::string path = dir / "doc.zel2";
            WriteAll(path, kOld);
            const ino_t ino = IdentityOf(path).ino;
            g_renameError = c.err;
            WriteOps ops = DefaultWriteOps();
            ops.renameat = &RefusedRename;
            ops.unnamedTemp = unnamed;
            std::string reason;
            EXPECT_EQ(Write(path, &reason, ops), c.inPlace);
            EXPECT_EQ(ReadAll(path), c.inPlace ? kNew : kOld);
            EXPECT_EQ(IdentityOf(path).ino, ino);
            if (!c.inPlace) {
                EXPECT_EQ(reason, std::strerror(c.err));
            }
            EXPECT_EQ(Entries(dir), std::set<std::string>{"doc.zel2"});
        }
    }
    // Without a file there is nothing to write in place: a new file the folder refuses is not made.
    TempDir dir;
    filetest::OrdinaryUser user({dir.path().string()});
    if (!user.active())
        GTEST_SKIP() << "cannot act as an ordinary user";
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    std::string reason;
    WriteStep step = WriteStep::Write;
    EXPECT_FALSE(Write(dir / "new.zel2", &reason, DefaultWriteOps(), &step));
    EXPECT_EQ(reason, std::strerror(EACCES));
    EXPECT_TRUE(step == WriteStep::Create);
    ::chmod(dir.path().c_str(), 0700);
}

int FailingFsync(int fd) {
    if (::fsync(fd) == 0)
        errno = EIO;
    return -1;
}
int FailingClose(int fd) {
    ::close(fd);
    errno = EIO;
    return -1;
}

TEST(WriteFileAtomic, AWriteInPlaceReportsEveryFailure) {
    // A hard-linked file is written in place: a write, flush or close that fails is reported.
    struct Failure {
        const char* name;
        void (*arm)(WriteOps&);
        int err;
    };
    const Failure failures[] = {
        {"write", [](WriteOps& o) { g_writeBudget = 1000, o.write = &WriteUntilFull; }, ENOSPC},
        {"flush", [](WriteOps& o) { o.fsync = &FailingFsync; }, EIO},
        {"close", [](WriteOps& o) { o.close = &FailingClose; }, EIO},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        WriteAll(dir / "doc.zel2", kOld);
        ASSERT_EQ(::link((dir / "doc.zel2").c_str(), (dir / "twin.zel2").c_str()), 0);
        WriteOps ops = DefaultWriteOps();
        f.arm(ops);
        std::string reason;
        WriteStep step = WriteStep::Create;
        EXPECT_FALSE(Write(dir / "doc.zel2", &reason, ops, &step));
        EXPECT_EQ(reason, std::strerror(f.err));
        EXPECT_TRUE(step == WriteStep::Write);
        EXPECT_EQ(IdentityOf(dir / "doc.zel2").links, 2u);
        EXPECT_EQ(Entries(dir), (std::set<std::string>{"doc.zel2", "twin.zel2"}));
    }
}

TEST(WriteFileAtomic, WhatIsNotARegularFileIsRefusedInTheReadersWords) {
    TempDir dir;
    ASSERT_TRUE(filetest::MakeFifo(dir / "fifo"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = dir / "socket";
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sockPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::mkdir((dir / "folder").c_str(), 0700);
    ASSERT_EQ(::symlink("fifo", (dir / "link").c_str()), 0);
    const std::set<std::string> before = Entries(dir);
    const std::pair<const char*, std::string> cases[] = {
        {"fifo", kNotARegularFile},
        {"socket", kNotARegularFile},
        {"link", kNotARegularFile},
        {"folder", std::strerror(EISDIR)},
    };
    for (const auto& [name, expected] : cases) {
        std::string reason;
        WriteStep step = WriteStep::Write;
        EXPECT_FALSE(Write(dir / name, &reason, DefaultWriteOps(), &step)) << name;
        EXPECT_EQ(reason, expected) << name;
        EXPECT_TRUE(step == WriteStep::Create) << name;
    }
    ::close(sock);
    EXPECT_EQ(Entries(dir), before);
    struct stat st {};
    EXPECT_EQ(::stat((dir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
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
