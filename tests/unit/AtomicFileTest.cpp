// The whole-or-nothing writer under hostile conditions: targets the user may not write, the longest file
// names, saves killed half-way, and the flushes that make a save survive a power cut.
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <linux/fs.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "FileConditions.h"
#include "SaveTestSupport.h"
#include "TestFiles.h"
#include "document/AtomicFile.h"
#include "document/RegularFile.h"
#include "document/ZelFile.h"

namespace {

using namespace savetest;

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
    for (const bool unnamed : {true, false}) {
        WriteOps ops = DefaultWriteOps();
        ops.unnamedTemp = unnamed;
        ASSERT_TRUE(Write(dir / "shared.zel2", nullptr, ops));
        EXPECT_EQ(Mode(dir / "shared.zel2"), 0640u);
    }
}

// A file's mode, owner, group and access ACL ("" without one).
struct Access {
    mode_t mode;
    uid_t uid;
    gid_t gid;
    std::string acl;
    bool operator==(const Access&) const = default;
};
void PrintTo(const Access& a, std::ostream* os) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(a.mode));
    *os << mode << " " << a.uid << ":" << a.gid << " [" << a.acl << "]";
}
Access AccessOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    Access a{static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid, {}};
    if (acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS)) {
        if (char* text = acl_to_text(acl, nullptr)) {
            a.acl = text;
            acl_free(text);
        }
        acl_free(acl);
    }
    return a;
}

TEST(WriteFileAtomic, ANewFileGetsWhatAPlainCreateOfThePathGives) {
    // The kernel gives a new file 0666 through the umask or, in a folder with a default ACL, that ACL
    // (here: no access for the group and others, read and write for a named user). The save's new file
    // must get exactly what a plain create of a twin path in the same folder gets, whatever the way of
    // writing; the umask is set in a child, so the test process keeps its own.
    const char* kDefaultAcl = "u::rw,g::---,o::---,u:nobody:rw,m::rw";
    for (const bool withDefaultAcl : {true, false}) {
        TempDir dir;
        const std::string folder = dir / "f";
        ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
        if (withDefaultAcl) {
            acl_t acl = acl_from_text(kDefaultAcl);
            ASSERT_NE(acl, nullptr);
            const bool set = acl_set_file(folder.c_str(), ACL_TYPE_DEFAULT, acl) == 0;
            acl_free(acl);
            if (!set) {
                std::cout << "skipped (the file system takes no default ACL)\n";
                continue;
            }
        }
        for (const mode_t umask : {mode_t{022}, mode_t{077}}) {
            for (const bool unnamed : {true, false}) {
                for (const bool throughLink : {false, true}) {
                    const std::string name = std::string(withDefaultAcl ? "acl" : "plain") +
                                             (umask == 022 ? "-022" : "-077") + (unnamed ? "-u" : "-n") +
                                             (throughLink ? "-link" : "");
                    SCOPED_TRACE(name);
                    const std::string twin = folder + "/" + name + ".twin", path = folder + "/" + name;
                    // Through a link in the test's folder to a missing file in the folder.
                    const std::string target = throughLink ? dir / name : path;
                    if (throughLink) {
                        ASSERT_EQ(::symlink(("f/" + name).c_str(), target.c_str()), 0);
                    }
                    const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(10), [&] {
                        ::umask(umask);
                        const int fd = ::open(twin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
                        if (fd < 0)
                            return 2;
                        ::close(fd);
                        WriteOps ops = DefaultWriteOps();
                        ops.unnamedTemp = unnamed;
                        return Write(target, nullptr, ops) ? 0 : 1;
                    });
                    ASSERT_EQ(run.exitCode, 0);
                    EXPECT_EQ(ReadAll(path), kNew);
                    EXPECT_EQ(AccessOf(path), AccessOf(twin));
                    if (withDefaultAcl) { // what the fault looked like: others let in, the named user not
                        EXPECT_EQ(AccessOf(path).mode & 07, 0u);
                    }
                }
            }
        }
    }
}

constexpr uid_t kOtherUser = 65533; // neither the saver nor the ordinary user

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
// A save killed at one of its steps: the n-th call of one operation raises SIGKILL. A write killed
// half-way writes the first half of its bytes first.
enum class Op { Write, HalfWrite, Fsync, Close, Rename };
Op g_killOp = Op::Write;
int g_killCall = 1;
int g_calls = 0;
void CountAndMaybeDie(Op op) {
    if (op == g_killOp && ++g_calls == g_killCall)
        ::raise(SIGKILL);
}
ssize_t KillingWrite(int fd, const void* buf, std::size_t n) {
    if (g_killOp == Op::HalfWrite && g_calls + 1 == g_killCall) {
        (void)::write(fd, buf, n / 2);
        CountAndMaybeDie(Op::HalfWrite);
    }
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
WriteOps KillingOps(Op op, int call, bool unnamed) {
    g_killOp = op;
    g_killCall = call;
    g_calls = 0;
    WriteOps ops = DefaultWriteOps();
    ops.write = &KillingWrite;
    ops.fsync = &KillingFsync;
    ops.close = &KillingClose;
    ops.renameat = &KillingRename;
    ops.unnamedTemp = unnamed;
    return ops;
}

bool IsHiddenTemporary(const std::string& name) {
    return name.size() == kTempFileNameLength && name.rfind(kTempFilePrefix, 0) == 0;
}

TEST(WriteFileAtomic, AReplacementKilledAtAnyStepLeavesTheOldFileAndAtMostOneHiddenFileTheNextSaveRemoves) {
    // What the target holds after the kill.
    enum class Holds { Old, New };
    struct KillPoint {
        const char* name;
        bool unnamed;  // an unnamed temporary file first
        bool existing; // the target exists
        Op op;
        int call;
        bool leavesHidden; // a hidden temporary file stays behind
        Holds holds;
    };
    const KillPoint points[] = {
        {"unnamed file, at its flush", true, true, Op::Fsync, 1, false, Holds::Old},
        {"unnamed file for a new target, at its flush", true, false, Op::Fsync, 1, false, Holds::Old},
        {"unnamed file, named but not yet closed", true, true, Op::Close, 1, true, Holds::Old},
        {"unnamed file, named and about to replace the target", true, true, Op::Rename, 1, true, Holds::Old},
        {"named file, at its first write", false, true, Op::Write, 1, true, Holds::Old},
        {"named file, half-way through its write", false, true, Op::HalfWrite, 1, true, Holds::Old},
        {"named file, at its flush", false, true, Op::Fsync, 1, true, Holds::Old},
        {"named file, about to replace the target", false, true, Op::Rename, 1, true, Holds::Old},
        {"after the replacement, at the folder's flush", false, true, Op::Fsync, 2, false, Holds::New},
    };
    // Longer than the new contents, so that new bytes over old ones would show as a file of full length.
    const std::vector<uint8_t> old(kNew.size() + 1000, 0x11);
    for (const KillPoint& k : points) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        if (k.unnamed && !SupportsUnnamedFiles(dir)) {
            std::cout << "skipped (the file system has no unnamed files): " << k.name << "\n";
            continue;
        }
        const std::string target = dir / "doc.zel2";
        std::set<std::string> files;
        if (k.existing) {
            WriteAll(target, old);
            files.insert("doc.zel2");
        }
        const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(10), [&] {
            return Write(target, nullptr, KillingOps(k.op, k.call, k.unnamed)) ? 0 : 1;
        });
        ASSERT_EQ(run.signal, SIGKILL);

        std::set<std::string> names = Entries(dir);
        std::size_t hidden = 0;
        for (const std::string& n : names)
            hidden += IsHiddenTemporary(n) ? 1 : 0;
        EXPECT_EQ(hidden, k.leavesHidden ? 1u : 0u);
        EXPECT_EQ(names.size(), hidden + files.size());
        if (k.existing) {
            const std::vector<uint8_t> now = ReadAll(target);
            EXPECT_EQ(now, k.holds == Holds::Old ? old : kNew);
        }

        // The next save of any file in that folder takes away what the killed one left.
        ASSERT_TRUE(Write(dir / "other.zel2"));
        names = Entries(dir);
        names.erase("other.zel2");
        EXPECT_EQ(names, files);
    }
}

// Puts into the folder the hidden file that a save killed just before the replacement left (made in a
// folder of its own, where no other save removes it meanwhile); returns its name, "" when there is none.
std::string StaleTemporary(const TempDir& dir) {
    TempDir scratch;
    WriteAll(scratch / "doc.zel2", kOld);
    filetest::RunInChild(std::chrono::seconds(10), [&] {
        return Write(scratch / "doc.zel2", nullptr, KillingOps(Op::Rename, 1, false)) ? 0 : 1;
    });
    for (const std::string& n : Entries(scratch))
        if (IsHiddenTemporary(n) && ::rename((scratch / n).c_str(), (dir / n).c_str()) == 0)
            return n;
    return "";
}

TEST(WriteFileAtomic, RemovesOnlyItsOwnStaleTemporaryFiles) {
    // Beside a stale temporary file, everything that merely looks like one stays: names a person might
    // give a file, names the writer does not make, and of the names it makes, what is not a regular
    // file, another user's file (for a saver other than root, whose saves give their temporary files the
    // owner of the file they replace), and the file of a save that is still running (it holds its file
    // locked).
    TempDir dir;
    WriteAll(dir / "doc.zel2", kOld);
    const std::string stale = StaleTemporary(dir);
    ASSERT_FALSE(stale.empty());
    // Names of the writer's own form that it would not make: the two last characters do not check out.
    std::string wrongCheck = stale;
    wrongCheck.back() = wrongCheck.back() == 'A' ? 'B' : 'A';
    std::string wrongCheck2 = stale;
    std::swap(wrongCheck2[wrongCheck2.size() - 3], wrongCheck2[wrongCheck2.size() - 4]);
    if (wrongCheck2 == stale)
        wrongCheck2[wrongCheck2.size() - 3] = wrongCheck2[wrongCheck2.size() - 3] == 'A' ? 'B' : 'A';
    const std::string prefix = kTempFilePrefix;
    const std::set<std::string> lookAlikes = {".ZelBuilder-backup",
                                              ".ZelBuilder-Backup",
                                              ".ZelBuilder-old001",
                                              ".ZelBuilder-abcdef",
                                              ".ZelBuilder-save12",
                                              ".ZelBuilder-backup.zel2",
                                              prefix + "backup",
                                              prefix + "backup123456",
                                              prefix + "Copy0f1Backup",
                                              prefix + "mydocument01",
                                              prefix.substr(1) + "abcdefghij12",
                                              wrongCheck,
                                              wrongCheck2};
    for (const std::string& name : lookAlikes)
        WriteAll(dir / name, kOld);

    const std::string folder = StaleTemporary(dir);
    const std::string link = StaleTemporary(dir);
    const std::string fifo = StaleTemporary(dir);
    const std::string live = StaleTemporary(dir);
    const std::string other = StaleTemporary(dir);
    for (const std::string& n : {folder, link, fifo, live, other})
        ASSERT_FALSE(n.empty());
    for (const std::string& n : {folder, link, fifo})
        ASSERT_EQ(::unlink((dir / n).c_str()), 0);
    ASSERT_EQ(::mkdir((dir / folder).c_str(), 0700), 0);
    ASSERT_EQ(::symlink("doc.zel2", (dir / link).c_str()), 0);
    ASSERT_TRUE(filetest::MakeFifo(dir / fifo));
    const bool root = ::geteuid() == 0;
    if (root) { // only root can make a file that another user owns
        ASSERT_EQ(::chown((dir / other).c_str(), 65534, 65534), 0);
    }
    const int liveFd = ::open((dir / live).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

    std::set<std::string> expected = lookAlikes;
    expected.insert({folder, link, fifo, live, "doc.zel2"});
    ASSERT_TRUE(Write(dir / "doc.zel2"));
    ::close(liveFd);
    EXPECT_EQ(Entries(dir), expected);

    // Another user's stale temporary file stays where an ordinary user saves.
    if (root) {
        const std::string others = StaleTemporary(dir);
        ASSERT_FALSE(others.empty());
        ASSERT_EQ(::chown((dir / others).c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(
            ::chown((dir / "doc.zel2").c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId), 0);
        filetest::OrdinaryUser user({dir.path().string()});
        ASSERT_TRUE(user.active());
        ASSERT_TRUE(Write(dir / "doc.zel2"));
        expected.insert(others);
        EXPECT_EQ(Entries(dir), expected);
    }
    EXPECT_EQ(ReadAll(dir / "doc.zel2"), kNew);
    for (const std::string& name : lookAlikes)
        EXPECT_EQ(ReadAll(dir / name), kOld) << name;

    // A file of the user's that has such a name is not taken away by its own save: one that fails
    // leaves it as it was.
    const std::string mine = StaleTemporary(dir);
    ASSERT_FALSE(mine.empty());
    WriteAll(dir / mine, kOld);
    g_writeBudget = 0;
    WriteOps full = DefaultWriteOps();
    full.write = &WriteUntilFull;
    EXPECT_FALSE(Write(dir / mine, nullptr, full));
    EXPECT_EQ(ReadAll(dir / mine), kOld);
}

TEST(WriteFileAtomic, RemovesTheStaleTemporaryFileOfAWriteOnlyDocument) {
    // The hidden file of a killed save has the document's permissions: for a write-only document the user
    // may not open it for reading, only for writing, which serves for the lock as well.
    TempDir dir;
    const bool root = ::geteuid() == 0;
    const std::string doc = dir / "drop.zel2";
    WriteAll(doc, kOld);
    ASSERT_EQ(::chmod(doc.c_str(), 0222), 0);
    if (root) { // the user's folder and document
        for (const std::string& p : {dir.path().string(), doc})
            ASSERT_EQ(::chown(p.c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId), 0);
    }
    const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(10), [&] {
        if (root && !filetest::BecomeUser(filetest::OrdinaryUser::kId))
            return 2;
        return Write(doc, nullptr, KillingOps(Op::Rename, 1, false)) ? 0 : 1;
    });
    ASSERT_EQ(run.signal, SIGKILL);
    std::set<std::string> names = Entries(dir);
    ASSERT_EQ(names.size(), 2u);
    names.erase("drop.zel2");
    const std::string stale = *names.begin();
    ASSERT_TRUE(IsHiddenTemporary(stale));
    ASSERT_EQ(Mode(dir / stale), 0222u);

    filetest::OrdinaryUser user;
    if (!user.active())
        GTEST_SKIP() << "cannot act as an ordinary user";
    ASSERT_TRUE(Write(dir / "other.zel2"));
    EXPECT_EQ(Entries(dir), (std::set<std::string>{"drop.zel2", "other.zel2"}));
}

// The pause of a save: a write or a replacement that tells the test it has begun, then waits for leave.
int g_pausedSignal = -1; // written when the save pauses
int g_pausedResume = -1; // read before it goes on
void Pause() {
    char c = 'p';
    (void)!::write(g_pausedSignal, &c, 1);
    (void)!::read(g_pausedResume, &c, 1);
}
ssize_t PausingWrite(int fd, const void* buf, std::size_t n) {
    Pause();
    return ::write(fd, buf, n);
}
int PausingRename(int oldDir, const char* oldName, int newDir, const char* newName) {
    Pause();
    return ::renameat(oldDir, oldName, newDir, newName);
}

TEST(WriteFileAtomic, ASaveThatIsStillRunningKeepsItsTemporaryFile) {
    // While one save waits with its hidden file in the folder, another save there removes stale ones: the
    // running save's lock keeps its file, and it completes.
    for (const bool unnamed : {false, true}) {
        SCOPED_TRACE(unnamed ? "unnamed file, paused once named" : "named file, paused at its write");
        TempDir dir;
        if (unnamed && !SupportsUnnamedFiles(dir))
            continue;
        WriteAll(dir / "doc.zel2", kOld);
        int paused[2], resume[2];
        ASSERT_EQ(::pipe2(paused, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(resume, O_CLOEXEC), 0);
        g_pausedSignal = paused[1];
        g_pausedResume = resume[0];
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            WriteOps ops = DefaultWriteOps();
            ops.unnamedTemp = unnamed;
            if (unnamed)
                ops.renameat = &PausingRename;
            else
                ops.write = &PausingWrite;
            ::_exit(Write(dir / "doc.zel2", nullptr, ops) ? 0 : 1);
        }
        char c = 0;
        ASSERT_EQ(::read(paused[0], &c, 1), 1);
        std::size_t hidden = 0;
        for (const std::string& n : Entries(dir))
            hidden += IsHiddenTemporary(n) ? 1 : 0;
        EXPECT_EQ(hidden, 1u);
        EXPECT_TRUE(Write(dir / "other.zel2"));
        EXPECT_EQ(Entries(dir).size(), hidden + 2);
        ASSERT_EQ(::write(resume[1], &c, 1), 1);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the paused save failed";
        EXPECT_EQ(ReadAll(dir / "doc.zel2"), kNew);
        EXPECT_EQ(Entries(dir), (std::set<std::string>{"doc.zel2", "other.zel2"}));
        for (const int fd : {paused[0], paused[1], resume[0], resume[1]})
            ::close(fd);
    }
}

// What a file is beyond its bytes.
struct Identity {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t ino;
    nlink_t links;
    std::string acl;                               // its access ACL in the long text form ("" without)
    std::map<std::string, std::string> attributes; // its extended attributes
};
Identity IdentityOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    Identity id{st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777), st.st_ino, st.st_nlink,
                {},        {}};
    if (acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS)) {
        if (char* text = acl_to_text(acl, nullptr)) {
            id.acl = text;
            acl_free(text);
        }
        acl_free(acl);
    }
    char names[4096];
    const ssize_t n = ::listxattr(path.c_str(), names, sizeof names);
    for (const char* name = names; n > 0 && name < names + n; name += std::strlen(name) + 1) {
        char value[4096];
        const ssize_t len = ::getxattr(path.c_str(), name, value, sizeof value);
        id.attributes[name] = len >= 0 ? std::string(value, static_cast<std::size_t>(len)) : "?";
    }
    return id;
}

// Gives the file an ACL (a named user besides the owner, the group without rights) and the attribute
// user.origin; false where the file system takes neither.
bool GiveAclAndAttribute(const std::string& path) {
    acl_t acl = acl_from_text("user::rw-,user:65534:rw-,group::---,mask::rw-,other::---");
    const bool set = acl && acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    if (acl)
        acl_free(acl);
    return set && ::setxattr(path.c_str(), "user.origin", "the test", 8, 0) == 0;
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
    // The file is replaced, or the file itself is written (after a copy of it was made), or the save is
    // refused (no copy of it can be made) and the file left as it was.
    enum Way { Replaced, InPlace, Refused } way;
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
     Situation::InPlace},
    {"another user's writable file in a sticky folder", true, true,
     [](const TempDir& dir) {
         ::mkdir((dir / "shared").c_str(), 0755);
         ::chmod((dir / "shared").c_str(), 01777);
         const std::string path = dir / "shared/doc.zel2";
         WriteAll(path, kOld);
         ::chmod(path.c_str(), 0666);
         return ::chown(path.c_str(), kOtherId, kOtherId) == 0 ? path : std::string();
     },
     Situation::InPlace},
    {"another user's file, saved by root", true, false,
     [](const TempDir& dir) {
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         ::chmod(path.c_str(), 0640);
         return ::chown(path.c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId) == 0 ? path
                                                                                                     : "";
     },
     Situation::Replaced},
    {"another user's set-user-ID file, saved by root", true, false,
     [](const TempDir& dir) {
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         if (::chown(path.c_str(), kOtherId, kOtherId) != 0)
             return std::string();
         ::chmod(path.c_str(), 06750);
         return path;
     },
     Situation::Replaced},
    {"a file of another group of the user's", false, false,
     [](const TempDir& dir) {
         const gid_t group = ::geteuid() == 0 ? kOtherId : AnotherGroupOfTheUser();
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         ::chmod(path.c_str(), 0660);
         return group != 0 && ::chown(path.c_str(), static_cast<uid_t>(-1), group) == 0 ? path : "";
     },
     Situation::Replaced},
    // The owner or group cannot be given to a new file: a replacement would hand the file to the user
    // (or to the user's group, which the permissions then let in); it is written in place.
    {"another user's writable file in a folder the user may write", true, true,
     [](const TempDir& dir) {
         ::mkdir((dir / "open").c_str(), 0777);
         ::chmod((dir / "open").c_str(), 0777);
         const std::string path = dir / "open/doc.zel2";
         WriteAll(path, kOld);
         ::chmod(path.c_str(), 0606);
         return ::chown(path.c_str(), kOtherId, kOtherId) == 0 ? path : std::string();
     },
     Situation::InPlace},
    {"the user's own file of a group the user is not in", true, true,
     [](const TempDir& dir) {
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         ::chmod(path.c_str(), 0640);
         return ::chown(path.c_str(), filetest::OrdinaryUser::kId, kOtherId) == 0 ? path : std::string();
     },
     Situation::InPlace},
    {"a file with an ACL and an extended attribute", false, false,
     [](const TempDir& dir) {
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         return GiveAclAndAttribute(path) ? path : "";
     },
     Situation::Replaced},
    {"a write-only file with an extended attribute the user may not read", true, true,
     [](const TempDir& dir) {
         // The attribute cannot be copied, so the file would be written in place; but no copy of its
         // contents can be kept before that either: the save is refused.
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         if (::setxattr(path.c_str(), "user.origin", "the test", 8, 0) != 0 ||
             ::chown(path.c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId) != 0)
             return std::string();
         ::chmod(path.c_str(), 0222);
         return path;
     },
     Situation::Refused},
    {"a file with another hard link", false, false,
     [](const TempDir& dir) {
         const std::string path = dir / "doc.zel2";
         WriteAll(path, kOld);
         return ::link(path.c_str(), (dir / "twin.zel2").c_str()) == 0 ? path : "";
     },
     Situation::InPlace},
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
            if (s.way == Situation::Refused) {
                EXPECT_FALSE(Write(path, &reason, ops));
                EXPECT_EQ(reason, std::string(std::strerror(EACCES)) + "\n" + kNoBackupCopy);
            } else {
                EXPECT_TRUE(Write(path, &reason, ops)) << reason;
            }
        }
        EXPECT_EQ(ReadAll(path), s.way == Situation::Refused ? kOld : kNew);
        EXPECT_EQ(Backups(), std::set<std::string>{}) << "a copy was left in the backup folder";
        const Identity after = IdentityOf(path);
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.gid, before.gid);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.links, before.links);
        EXPECT_EQ(after.acl, before.acl);
        EXPECT_EQ(after.attributes, before.attributes);
        if (s.way != Situation::Replaced) {
            EXPECT_EQ(after.ino, before.ino);
        } else {
            EXPECT_NE(after.ino, before.ino) << "written in place, not replaced";
        }
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path() != path && IdentityOf(e.path()).ino == before.ino) {
                EXPECT_EQ(ReadAll(e.path()), ReadAll(path)) << "another link of the file: " << e.path();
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

TEST(WriteFileAtomic, SavesIntoAWriteOnlyDropFolder) {
    // A sticky folder the user may write but not read (mode 1733): a new file is made and the user's own
    // file replaced, as a plain write of the path does; the folder is not flushed, as it cannot be opened.
    TempDir dir;
    const std::string drop = dir / "drop";
    ASSERT_EQ(::mkdir(drop.c_str(), 0700), 0);
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(drop.c_str(), root ? 01733 : 01333), 0); // root's, or the user's own without reading
    {
        filetest::OrdinaryUser user({dir.path().string()});
        if (!user.active())
            GTEST_SKIP() << "cannot act as an ordinary user";
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
            WriteOps ops = DefaultWriteOps();
            ops.unnamedTemp = unnamed;
            const std::string path = drop + (unnamed ? "/a.zel2" : "/b.zel2");
            std::string reason;
            EXPECT_TRUE(Write(path, &reason, ops)) << reason; // new
            EXPECT_TRUE(Write(path, &reason, ops)) << reason; // replaced
            EXPECT_EQ(ReadAll(path), kNew);
        }
    }
    ASSERT_EQ(::chmod(drop.c_str(), 0700), 0);
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(drop))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a.zel2", "b.zel2"}));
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

// A symbolic link to the document, set up in a folder of its own ("links", sticky and world-writable or
// ordinary) and pointing into another ("real", where anyone may write); its target exists or not yet.
struct LinkCase {
    const char* name;
    bool saverIsOrdinaryUser; // else the test's own user (root, when run as root)
    bool stickyFolder;
    bool linkOfAnotherUser; // else the saver's own link
    bool dangling;
};

constexpr uid_t kLinkOwner = 65533; // another user than both the saver and the folder's owner

// Makes the case in `dir`; "" when it cannot be made here.
std::string MakeLinkCase(const LinkCase& c, const TempDir& dir, uid_t saver) {
    const std::string links = dir / "links", real = dir / "real";
    if (::chmod(dir.path().c_str(), 0755) != 0 || ::mkdir(links.c_str(), 0755) != 0 ||
        ::mkdir(real.c_str(), 0777) != 0 || ::chmod(real.c_str(), 0777) != 0 ||
        (c.stickyFolder && ::chmod(links.c_str(), 01777) != 0))
        return "";
    const std::string target = real + "/doc.zel2";
    WriteAll(target, kOld);
    if (::chmod(target.c_str(), 0600) != 0 || ::chown(target.c_str(), saver, saver) != 0)
        return "";
    const std::string link = links + "/doc.zel2";
    if (::symlink(c.dangling ? "../real/new.zel2" : "../real/doc.zel2", link.c_str()) != 0)
        return "";
    const uid_t owner = c.linkOfAnotherUser ? kLinkOwner : saver;
    if (::lchown(link.c_str(), owner, owner) != 0)
        return "";
    return link;
}

// What a case's folders hold: each entry with its contents ("->" and its target for a link).
std::map<std::string, std::string> Contents(const TempDir& dir) {
    std::map<std::string, std::string> all;
    for (const char* sub : {"links", "real"})
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / sub)) {
            const std::string key = std::string(sub) + "/" + e.path().filename().string();
            if (e.is_symlink()) {
                all[key] = "-> " + std::filesystem::read_symlink(e.path()).string();
            } else {
                const std::vector<uint8_t> bytes = ReadAll(e.path());
                all[key] = bytes == kOld   ? "old"
                           : bytes == kNew ? "new"
                                           : std::to_string(bytes.size()) + " bytes";
            }
        }
    return all;
}

// What one way of writing the link's path did.
struct LinkWrite {
    int error = -1; // 0: written
    char reason[128] = {};
};

// A plain write of plainPath (open with O_CREAT and O_TRUNC, as a shell writes a file) and a save of
// savePath, both by the saver in a child process, reported through shared memory.
std::pair<LinkWrite, LinkWrite> PlainWriteThenSave(const std::string& plainPath, const std::string& savePath,
                                                   uid_t saver) {
    void* shared =
        ::mmap(nullptr, 2 * sizeof(LinkWrite), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        ADD_FAILURE() << "mmap: " << std::strerror(errno);
        return {};
    }
    auto* results = new (shared) LinkWrite[2];
    const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(10), [&] {
        if (saver != ::geteuid() && !filetest::BecomeUser(saver))
            return 2;
        const int fd = ::open(plainPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        results[0].error = fd < 0 ? errno : 0;
        if (fd >= 0) {
            const bool whole = ::write(fd, kNew.data(), kNew.size()) == static_cast<ssize_t>(kNew.size());
            results[0].error = ::close(fd) == 0 && whole ? 0 : EIO;
        }
        std::string reason;
        results[1].error = Write(savePath, &reason) ? 0 : 1;
        std::snprintf(results[1].reason, sizeof results[1].reason, "%s", reason.c_str());
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    const std::pair<LinkWrite, LinkWrite> both{results[0], results[1]};
    ::munmap(shared, 2 * sizeof(LinkWrite));
    return both;
}

// The kernel's guards for links and files that other users planted in sticky world-writable folders
// (fs.protected_symlinks, fs.protected_regular), turned on for a test and put back after it. These tests
// have a CTest entry of their own that runs alone, so that no other test sees the change; where the
// settings cannot be changed (not root, a read-only /proc/sys), they are skipped.
class KernelGuards : public ::testing::Test {
protected:
    // Turns the guard on; false where it cannot be turned on.
    bool TurnOn(const char* name) {
        settings_.emplace_back(std::make_unique<filetest::KernelSetting>(name));
        return settings_.back()->set("1") && settings_.back()->value() == "1";
    }
    void TearDown() override { settings_.clear(); }

private:
    std::vector<std::unique_ptr<filetest::KernelSetting>> settings_;
};

TEST_F(KernelGuards, FollowsASymbolicLinkOnlyWhereTheKernelsOwnOpenDoes) {
    // The kernel's guard for links in sticky world-writable folders refuses to follow a link there that
    // neither the follower nor the folder's owner owns. For each case, a plain open of the path (as a shell
    // writes a file) by the same user, in a twin of the case, shows what the kernel does: the save must do
    // the same, and leave the same files behind. Set up by root: the saver's target is the saver's alone.
    if (!TurnOn("fs/protected_symlinks"))
        GTEST_SKIP()
            << "fs.protected_symlinks cannot be turned on here (needs root and a writable /proc/sys)";
    const LinkCase cases[] = {
        {"another user's link in a sticky shared folder", false, true, true, false},
        {"another user's link to a missing file in a sticky shared folder", false, true, true, true},
        {"the saver's own link in a sticky shared folder", false, true, false, false},
        {"the saver's own link to a missing file in a sticky shared folder", false, true, false, true},
        {"another user's link in an ordinary folder", false, false, true, false},
        {"another user's link to a missing file in an ordinary folder", false, false, true, true},
        {"an ordinary user: another user's link in a sticky shared folder", true, true, true, false},
        {"an ordinary user: another user's link to a missing file there", true, true, true, true},
        {"an ordinary user: their own link in a sticky shared folder", true, true, false, false},
    };
    const bool root = ::geteuid() == 0;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!root && (c.saverIsOrdinaryUser || c.linkOfAnotherUser)) {
            std::cout << "skipped (needs root): " << c.name << "\n";
            continue;
        }
        const uid_t saver = c.saverIsOrdinaryUser ? filetest::OrdinaryUser::kId : ::geteuid();
        TempDir byKernel, bySave;
        const std::string kernelPath = MakeLinkCase(c, byKernel, saver);
        const std::string savePath = MakeLinkCase(c, bySave, saver);
        ASSERT_FALSE(kernelPath.empty());
        ASSERT_FALSE(savePath.empty());
        const std::map<std::string, std::string> before = Contents(bySave);

        // Both run in a child that is the saver.
        const auto [kernel, save] = PlainWriteThenSave(kernelPath, savePath, saver);

        // Another user's link in a sticky shared folder is what the guard refuses: the comparison with the
        // kernel must not pass because the kernel followed everything.
        EXPECT_EQ(kernel.error, c.stickyFolder && c.linkOfAnotherUser ? EACCES : 0);
        if (kernel.error == 0) {
            EXPECT_EQ(save.error, 0) << save.reason;
        } else {
            EXPECT_NE(save.error, 0);
            EXPECT_STREQ(save.reason, std::strerror(kernel.error));
            EXPECT_EQ(Contents(bySave), before) << "a refused save changed something";
        }
        EXPECT_EQ(Contents(bySave), Contents(byKernel));
        // The link stays what it was.
        EXPECT_EQ(Contents(bySave).at("links/doc.zel2"), before.at("links/doc.zel2"));
    }
}

// Points the link at another file while the save runs.
std::string g_swapLink, g_swapTo;
ssize_t SwappingWrite(int fd, const void* buf, std::size_t n) {
    if (!g_swapLink.empty()) {
        ::unlink(g_swapLink.c_str());
        (void)::symlink(g_swapTo.c_str(), g_swapLink.c_str());
        g_swapLink.clear();
    }
    return ::write(fd, buf, n);
}

TEST(WriteFileAtomic, ALinkChangedDuringTheSaveDoesNotRedirectIt) {
    // The file is found once, when the save begins: it is the file that gets the new contents.
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "written in place" : "replaced");
        TempDir dir;
        WriteAll(dir / "a.zel2", kOld);
        WriteAll(dir / "b.zel2", kOld);
        if (hardLinked) {
            ASSERT_EQ(::link((dir / "a.zel2").c_str(), (dir / "twin.zel2").c_str()), 0);
        }
        ASSERT_EQ(::symlink("a.zel2", (dir / "link.zel2").c_str()), 0);
        g_swapLink = dir / "link.zel2";
        g_swapTo = "b.zel2";
        WriteOps ops = DefaultWriteOps();
        ops.write = &SwappingWrite;
        std::string reason;
        EXPECT_TRUE(Write(dir / "link.zel2", &reason, ops)) << reason;
        EXPECT_TRUE(g_swapLink.empty()) << "the link was not changed";
        EXPECT_EQ(ReadAll(dir / "a.zel2"), kNew);
        EXPECT_EQ(ReadAll(dir / "b.zel2"), kOld);
        EXPECT_EQ(std::filesystem::read_symlink(dir / "link.zel2"), "b.zel2");
    }
}

TEST(WriteFileAtomic, WritesThroughALinkIntoAFolderWhoseFullPathIsTooLongToName) {
    // The kernel reaches a file through a link in a folder it entered step by step, although the file's
    // full path is longer than any path the system takes: a plain write of the link's path succeeds, so
    // must the save, and one through a link to a missing file leaves the file with the new contents.
    TempDir dir;
    const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(20), [&] {
        if (::chdir(dir.path().c_str()) != 0)
            return 90;
        const std::string step(200, 'd');
        constexpr int kDepth = PATH_MAX / 200 + 2;
        int depth = 0;
        while (depth < kDepth && ::mkdir(step.c_str(), 0700) == 0 && ::chdir(step.c_str()) == 0)
            ++depth;
        int rc = depth == kDepth ? 0 : 91;
        WriteAll("real.zel2", kOld);
        if (rc == 0 && (::symlink("real.zel2", "doc.zel2") != 0 || ::symlink("made.zel2", "new.zel2") != 0))
            rc = 92;
        std::string reason;
        if (rc == 0 && !Write("doc.zel2", &reason)) {
            std::cerr << "through a link to a file: " << reason << "\n";
            rc = 1;
        }
        if (rc == 0 && ReadAll("real.zel2") != kNew)
            rc = 2;
        if (rc == 0 && !Write("new.zel2", &reason)) {
            std::cerr << "through a link to a missing file: " << reason << "\n";
            rc = 3;
        }
        if (rc == 0 && ReadAll("made.zel2") != kNew)
            rc = 4;
        char target[64] = {};
        if (rc == 0 &&
            (::readlink("doc.zel2", target, sizeof target - 1) < 0 || target != std::string("real.zel2")))
            rc = 5;
        // The deep folders are taken apart here, where they can be named.
        for (const char* name : {"real.zel2", "doc.zel2", "made.zel2", "new.zel2"})
            ::unlink(name);
        for (; depth > 0; --depth)
            if (::chdir("..") != 0 || ::rmdir(step.c_str()) != 0)
                return 93;
        return rc;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << "1/3: a save failed, 2/4: wrong contents, 5: the link changed, 9x: set-up";
}

// Every flush, with what it flushed and what the target held at that moment.
struct Flush {
    bool folder;
    bool pathOnly; // a descriptor opened with O_PATH, which cannot be flushed
    int result;
    std::vector<uint8_t> target;
};
std::vector<Flush> g_flushes;
std::string g_flushTarget;
int RecordingFsync(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    const int flags = ::fcntl(fd, F_GETFL);
    const int rc = ::fsync(fd);
    g_flushes.push_back(
        {S_ISDIR(st.st_mode), flags < 0 || (flags & O_PATH) != 0, rc, ReadAll(g_flushTarget)});
    return rc;
}

TEST(WriteFileAtomic, FlushesTheNewFileThenItsFolderAfterTheReplacement) {
    // Both flushes go to descriptors that can be flushed: a flush through a descriptor opened with
    // O_PATH fails, and the folder's failure is not reported.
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
        for (const Flush& f : g_flushes) {
            EXPECT_FALSE(f.pathOnly);
            EXPECT_EQ(f.result, 0);
        }
    }
}

TEST_F(KernelGuards, AFilePlantedInAStickyFolderIsRefusedWhereAPlainWriteIsRefused) {
    // With the kernel's guard for planted files on, a plain write with O_CREAT of a file in a sticky
    // world-writable folder that neither the writer nor the folder's owner owns is refused, root
    // included: someone planted it there to read or change what is written. The save must be refused as
    // that write is, with the system's reason, and leave the file as it was (its owner, mode and bytes);
    // where the plain write may go on, so does the save. Each case is compared with a plain write of a twin.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can set the cases up";
    if (!TurnOn("fs/protected_regular"))
        GTEST_SKIP() << "fs.protected_regular cannot be turned on here (needs a writable /proc/sys)";
    struct Case {
        const char* name;
        uid_t fileOwner; // 0: the folder's owner (root)
        uid_t saver;
        bool refused;
    };
    const Case cases[] = {
        {"another user's empty file, saved by root (SampleCode.cpp in /tmp)", filetest::OrdinaryUser::kId, 0,
         true},
        {"another user's file, saved by a third user", filetest::OrdinaryUser::kId, kOtherUser, true},
        {"the saver's own file", kOtherUser, kOtherUser, false},
        {"a file of the folder's owner, saved by another user", 0, kOtherUser, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        const std::string shared = dir / "shared";
        ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const std::string path = shared + "/report.zel2", twin = shared + "/twin.zel2";
        for (const std::string& p : {path, twin}) {
            WriteAll(p, c.refused ? std::vector<uint8_t>{} : kOld);
            ASSERT_EQ(::chmod(p.c_str(), 0666), 0);
            ASSERT_EQ(::chown(p.c_str(), c.fileOwner, c.fileOwner), 0);
        }
        const Access before = AccessOf(path);
        const std::vector<uint8_t> bytesBefore = ReadAll(path);

        const auto [kernel, save] = PlainWriteThenSave(twin, path, c.saver);

        EXPECT_EQ(kernel.error, c.refused ? EACCES : 0) << "the guard is not what the case expects";
        if (c.refused) {
            EXPECT_NE(save.error, 0);
            EXPECT_STREQ(save.reason, std::strerror(EACCES));
            EXPECT_EQ(AccessOf(path), before);
            EXPECT_EQ(ReadAll(path), bytesBefore);
        } else {
            EXPECT_EQ(save.error, 0) << save.reason;
            EXPECT_EQ(ReadAll(path), kNew);
            EXPECT_EQ(AccessOf(path), before);
        }
        EXPECT_EQ(Entries(dir), std::set<std::string>{"shared"});
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(shared))
            names.insert(e.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"report.zel2", "twin.zel2"}));
    }
}

// Another user plants an empty file under the new file's name once the save has looked and found none.
std::string g_plantAt;
void PlantAfterTheLook(const std::string&) {
    if (g_plantAt.empty())
        return;
    WriteAll(g_plantAt, {});
    ::chmod(g_plantAt.c_str(), 0666);
    if (::chown(g_plantAt.c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId) != 0)
        ADD_FAILURE() << "cannot give the planted file away";
    g_plantAt.clear();
}

TEST_F(KernelGuards, ANewNamePlantedInAStickyFolderDuringTheSaveIsNotReplaced) {
    // Root writes a new SampleCode.cpp into a sticky world-writable folder; between the save's look and
    // the naming of the new file, another user plants an empty file under that name. A plain create would
    // have been refused there by the guard for planted files, so the save is too, whichever way it
    // writes, and the planted file stays as it was.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can set the case up";
    if (!TurnOn("fs/protected_regular"))
        GTEST_SKIP() << "fs.protected_regular cannot be turned on here (needs a writable /proc/sys)";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
        const std::string path = dir / "SampleCode.cpp";
        g_plantAt = path;
        WriteOps ops = DefaultWriteOps();
        ops.unnamedTemp = unnamed;
        ops.looked = &PlantAfterTheLook;
        std::string reason;
        EXPECT_FALSE(Write(path, &reason, ops));
        EXPECT_EQ(reason, std::strerror(EACCES));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, filetest::OrdinaryUser::kId) << "the planted file was replaced";
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(Entries(dir), std::set<std::string>{"SampleCode.cpp"});
    }
}

TEST(WriteFileAtomic, AFileReachedThroughALinkIsReplacedAndTheLinkKept) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TempDir dir;
        WriteAll(dir / "real.zel2", kOld);
        ASSERT_EQ(::symlink("real.zel2", (dir / "link.zel2").c_str()), 0);
        const ino_t before = IdentityOf(dir / "real.zel2").ino;
        WriteOps ops = DefaultWriteOps();
        ops.unnamedTemp = unnamed;
        std::string reason;
        ASSERT_TRUE(Write(dir / "link.zel2", &reason, ops)) << reason;
        EXPECT_NE(IdentityOf(dir / "real.zel2").ino, before) << "written in place, not replaced";
        EXPECT_EQ(ReadAll(dir / "real.zel2"), kNew);
        EXPECT_EQ(std::filesystem::read_symlink(dir / "link.zel2"), "real.zel2");
        EXPECT_EQ(Entries(dir), (std::set<std::string>{"real.zel2", "link.zel2"}));
    }
}

TEST(WriteFileAtomic, AFailedSaveRemovesTheFileItMadeThroughALinkToAMissingFile) {
    // A plain write of the link's path makes the file, empty; the save that then fails takes it away
    // again, and leaves the link as it was.
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TempDir dir;
        ASSERT_EQ(::symlink("made.zel2", (dir / "link.zel2").c_str()), 0);
        g_writeBudget = 0;
        WriteOps ops = DefaultWriteOps();
        ops.write = &WriteUntilFull;
        ops.unnamedTemp = unnamed;
        std::string reason;
        EXPECT_FALSE(Write(dir / "link.zel2", &reason, ops));
        EXPECT_EQ(reason, std::strerror(ENOSPC));
        EXPECT_EQ(Entries(dir), std::set<std::string>{"link.zel2"});
        EXPECT_EQ(std::filesystem::read_symlink(dir / "link.zel2"), "made.zel2");
    }
}

TEST(WriteFileAtomic, RootsKilledSavesOfAnotherUsersFileLeaveAtMostOneTemporaryFile) {
    // Root's temporary file takes the owner of the file it replaces before it is written: a save killed
    // then leaves a file of that user's, which root's next save in the folder still takes away.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root saves another user's file by replacing it";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TempDir dir;
        if (unnamed && !SupportsUnnamedFiles(dir))
            continue;
        const std::string doc = dir / "doc.zel2";
        WriteAll(doc, kOld);
        ASSERT_EQ(::chown(doc.c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId), 0);
        for (int kill = 1; kill <= 3; ++kill) {
            SCOPED_TRACE(kill);
            const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(10), [&] {
                return Write(doc, nullptr, KillingOps(Op::Rename, 1, unnamed)) ? 0 : 1;
            });
            ASSERT_EQ(run.signal, SIGKILL);
            std::size_t hidden = 0;
            for (const std::string& n : Entries(dir))
                hidden += IsHiddenTemporary(n) ? 1 : 0;
            EXPECT_EQ(hidden, 1u);
        }
        ASSERT_TRUE(Write(doc));
        EXPECT_EQ(Entries(dir), std::set<std::string>{"doc.zel2"});
        EXPECT_EQ(IdentityOf(doc).uid, filetest::OrdinaryUser::kId);
    }
}

TEST(WriteFileAtomic, AnAppendOnlyFolderKeepsNoTemporaryFile) {
    // A folder that takes new names but gives none up (chattr +a) refuses the replacement, and the removal
    // of the temporary file: an existing file is written in place there, a new one is made through an
    // unnamed file, and where that cannot be used the save is refused, so that nothing stays behind.
    TempDir dir;
    const std::string folder = dir / "ao";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    WriteAll(folder + "/doc.zel2", kOld);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a folder append-only here";
    }
    struct Unset {
        int fd, flags;
        ~Unset() {
            int f = flags & ~FS_APPEND_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &f);
            ::close(fd);
        }
    } unset{fd, flags};
    const auto names = [&] {
        std::set<std::string> all;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            all.insert(e.path().filename().string());
        return all;
    };
    const ino_t ino = IdentityOf(folder + "/doc.zel2").ino;
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        WriteOps ops = DefaultWriteOps();
        ops.unnamedTemp = unnamed;
        std::string reason;
        EXPECT_TRUE(Write(folder + "/doc.zel2", &reason, ops)) << reason;
        EXPECT_EQ(ReadAll(folder + "/doc.zel2"), kNew);
        EXPECT_EQ(IdentityOf(folder + "/doc.zel2").ino, ino);
        EXPECT_EQ(names(), std::set<std::string>{"doc.zel2"});
    }
    if (SupportsUnnamedFiles(dir)) {
        std::string reason;
        EXPECT_TRUE(Write(folder + "/new.zel2", &reason)) << reason;
        EXPECT_EQ(ReadAll(folder + "/new.zel2"), kNew);
    }
    const std::set<std::string> before = names();
    WriteOps named = DefaultWriteOps();
    named.unnamedTemp = false;
    std::string reason;
    EXPECT_FALSE(Write(folder + "/other.zel2", &reason, named));
    EXPECT_EQ(reason, std::strerror(EPERM));
    EXPECT_EQ(names(), before);
}

// Puts a FIFO, with a reader waiting on it, in place of the target, then refuses the replacement as a
// sticky folder does, so that the save turns to writing in place.
std::string g_fifoTarget;
std::optional<filetest::FifoReaderWaiting> g_fifoReader;
int SwapInAFifo(int, const char*, int, const char*) {
    ::unlink(g_fifoTarget.c_str());
    if (filetest::MakeFifo(g_fifoTarget))
        g_fifoReader.emplace(g_fifoTarget);
    errno = EPERM;
    return -1;
}

TEST(WriteFileAtomic, WritesInPlaceOnlyIntoTheFileItExamined) {
    // The file is opened for writing once, before anything is written: a FIFO put in its place meanwhile
    // is never opened (which would release a reader waiting on it), and the file that lost its name is
    // not written to.
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TempDir dir;
        g_fifoTarget = dir / "doc.zel2";
        WriteAll(g_fifoTarget, kOld);
        WriteOps ops = DefaultWriteOps();
        ops.renameat = &SwapInAFifo;
        ops.unnamedTemp = unnamed;
        std::string reason;
        EXPECT_FALSE(Write(g_fifoTarget, &reason, ops));
        ASSERT_TRUE(g_fifoReader.has_value());
        EXPECT_FALSE(g_fifoReader->released()) << "the FIFO was opened";
        EXPECT_EQ(reason, std::strerror(ENOENT));
        g_fifoReader.reset();
        EXPECT_EQ(Entries(dir), std::set<std::string>{"doc.zel2"});
    }
}

} // namespace
