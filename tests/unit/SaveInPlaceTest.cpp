// A file written in place (it has other hard links, or its folder refuses a replacement) never loses its
// old contents: whatever fails, and wherever the save is killed, the file holds its old or its new
// contents whole, or a whole copy of the old ones is where the user finds it.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileConditions.h"
#include "SaveTestSupport.h"
#include "document/AtomicFile.h"

namespace {

using namespace savetest;

// Stops a save at the n-th call of any of its file operations (writes, flushes, closes, renames, length
// changes and reservations, counted together): kills it there, kills it half-way through a write, or
// makes that call (or that one and every later one) fail.
enum class Stop { Kill, KillHalfWay, FailOnce, FailFromThenOn };
Stop g_stop = Stop::Kill;
int g_stopAt = 0;
int g_calls = 0;
int g_err = EIO;

// Whether this call fails; a kill does not return.
bool Stopped(int fd = -1, const void* buf = nullptr, std::size_t n = 0) {
    ++g_calls;
    const bool at =
        g_calls == g_stopAt || (g_stop == Stop::FailFromThenOn && g_calls > g_stopAt && g_stopAt > 0);
    if (!at)
        return false;
    switch (g_stop) {
    case Stop::KillHalfWay:
        if (buf)
            (void)::write(fd, buf, n / 2);
        [[fallthrough]];
    case Stop::Kill:
        ::raise(SIGKILL);
        return false;
    default:
        errno = g_err;
        return true;
    }
}
ssize_t StepWrite(int fd, const void* buf, std::size_t n) {
    return Stopped(fd, buf, n) ? -1 : ::write(fd, buf, n);
}
int StepFsync(int fd) {
    return Stopped() ? -1 : ::fsync(fd);
}
int StepClose(int fd) {
    if (Stopped()) {
        ::close(fd);
        errno = g_err;
        return -1;
    }
    return ::close(fd);
}
int StepRename(int a, const char* b, int c, const char* d) {
    return Stopped() ? -1 : ::renameat(a, b, c, d);
}
int StepTruncate(int fd, off_t length) {
    return Stopped() ? -1 : ::ftruncate(fd, length);
}
int StepAllocate(int fd, int mode, off_t offset, off_t length) {
    return Stopped() ? -1 : ::fallocate(fd, mode, offset, length);
}
WriteOps StepOps(Stop stop, int at, int err = EIO) {
    g_stop = stop;
    g_stopAt = at;
    g_calls = 0;
    g_err = err;
    WriteOps ops = DefaultWriteOps();
    ops.write = &StepWrite;
    ops.fsync = &StepFsync;
    ops.close = &StepClose;
    ops.renameat = &StepRename;
    ops.ftruncate = &StepTruncate;
    ops.fallocate = &StepAllocate;
    return ops;
}

// A document with a second hard link, which a save writes in place.
struct Linked {
    std::string doc, twin;
    Linked(const TempDir& dir, const std::vector<uint8_t>& old)
        : doc(dir / "doc.zel2"), twin(dir / "twin.zel2") {
        WriteAll(doc, old);
        EXPECT_EQ(::link(doc.c_str(), twin.c_str()), 0);
    }
    ino_t Ino() const {
        struct stat st {};
        ::stat(doc.c_str(), &st);
        return st.st_ino;
    }
    nlink_t Links() const {
        struct stat st {};
        ::stat(doc.c_str(), &st);
        return st.st_nlink;
    }
};

// Old contents shorter than the new ones (their space must be reserved) and longer (they are cut).
struct Sizes {
    const char* name;
    std::vector<uint8_t> old;
};
const Sizes kSizes[] = {
    {"old contents shorter than the new", std::vector<uint8_t>(kNew.size() / 2, 0x11)},
    {"old contents longer than the new", std::vector<uint8_t>(kNew.size() + 1000, 0x11)},
};

std::string CopyNote(const std::string& path) {
    return "A copy of the previous contents is in \"" + path + "\".";
}

TEST(SaveInPlace, KilledAtAnyStepLeavesTheOldOrTheNewContentsOrAWholeCopyBeside) {
    // Every step of the save in turn is where it is killed, until one runs to its end. The file then holds
    // its old or its new contents, or, while it holds some of each, it is longer than both (never taken
    // for a whole file) and the copy of its old contents is beside it. A copy under its own name is whole.
    for (const Sizes& sizes : kSizes) {
        for (const Stop stop : {Stop::Kill, Stop::KillHalfWay}) {
            bool completed = false;
            for (int at = 1; at < 60 && !completed; ++at) {
                SCOPED_TRACE(std::string(sizes.name) +
                             (stop == Stop::Kill ? ", killed at call " : ", killed half-way at call ") +
                             std::to_string(at));
                TempDir dir;
                const Linked file(dir, sizes.old);
                const ino_t ino = file.Ino();
                const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(10), [&] {
                    return Write(file.doc, nullptr, StepOps(stop, at)) ? 0 : 1;
                });
                ASSERT_TRUE(run.finished);
                completed = run.signal == 0;
                if (completed) {
                    EXPECT_EQ(run.exitCode, 0);
                } else {
                    ASSERT_EQ(run.signal, SIGKILL);
                }
                EXPECT_EQ(file.Ino(), ino);
                EXPECT_EQ(file.Links(), 2u);
                const std::vector<uint8_t> now = ReadAll(file.doc);
                std::set<std::string> names = Entries(dir);
                const bool copyBeside = names.count("doc.zel2~") != 0;
                if (copyBeside) {
                    EXPECT_EQ(ReadAll(dir / "doc.zel2~"), sizes.old) << "a copy that is not whole";
                }
                if (now != sizes.old && now != kNew) {
                    EXPECT_EQ(now.size(), std::max(sizes.old.size(), kNew.size()) + 1) << "a torn file";
                    EXPECT_TRUE(copyBeside) << "torn, and no copy of the old contents";
                }
                if (completed) {
                    EXPECT_EQ(now, kNew);
                    EXPECT_FALSE(copyBeside) << "the copy stayed after a save that succeeded";
                }
                // The next save goes through; the copy a killed one left is the user's, and stays.
                std::string reason;
                EXPECT_TRUE(Write(file.doc, &reason)) << reason;
                EXPECT_EQ(ReadAll(file.twin), kNew);
                names = Entries(dir);
                std::set<std::string> expected{"doc.zel2", "twin.zel2"};
                if (copyBeside)
                    expected.insert("doc.zel2~");
                EXPECT_EQ(names, expected);
            }
            EXPECT_TRUE(completed) << "the save never ran to its end";
        }
    }
}

TEST(SaveInPlace, AFailureAtAnyStepLeavesTheOldContentsOrNamesTheCopy) {
    // Every step in turn fails (once, or from then on, so that putting the old contents back fails too).
    // A failed save leaves the file with its old contents and no copy; only where they could not be put
    // back, the copy stays, whole, and the reason says where it is.
    for (const Sizes& sizes : kSizes) {
        for (const Stop stop : {Stop::FailOnce, Stop::FailFromThenOn}) {
            bool completed = false;
            bool copyKept = false;
            for (int at = 1; at < 60 && !completed; ++at) {
                SCOPED_TRACE(std::string(sizes.name) + (stop == Stop::FailOnce ? ", call " : ", from call ") +
                             std::to_string(at) + " on");
                TempDir dir;
                const Linked file(dir, sizes.old);
                std::string reason;
                const bool written = Write(file.doc, &reason, StepOps(stop, at, ENOSPC));
                completed = g_calls < at;
                EXPECT_EQ(file.Links(), 2u);
                if (written) {
                    // A failing flush of a folder cannot undo a save; nothing else is taken for success.
                    EXPECT_EQ(ReadAll(file.doc), kNew);
                    EXPECT_EQ(Entries(dir), (std::set<std::string>{"doc.zel2", "twin.zel2"}));
                    continue;
                }
                ASSERT_FALSE(completed);
                const std::string error = std::strerror(ENOSPC);
                EXPECT_EQ(reason.substr(0, error.size()), error) << reason;
                if (reason.find(CopyNote(dir / "doc.zel2~")) != std::string::npos) {
                    copyKept = true;
                    EXPECT_EQ(ReadAll(dir / "doc.zel2~"), sizes.old);
                    EXPECT_EQ(Entries(dir), (std::set<std::string>{"doc.zel2", "doc.zel2~", "twin.zel2"}));
                } else {
                    EXPECT_EQ(ReadAll(file.doc), sizes.old) << reason;
                    EXPECT_EQ(Entries(dir), (std::set<std::string>{"doc.zel2", "twin.zel2"}));
                }
                EXPECT_EQ(Backups(), std::set<std::string>{});
            }
            EXPECT_TRUE(completed) << "the save never ran to its end";
            EXPECT_EQ(copyKept, stop == Stop::FailFromThenOn) << "where the old contents cannot be put back";
        }
    }
}

TEST(SaveInPlace, TheCopyGoesBesideTheFileElseIntoTheBackupFolderElseTheSaveIsRefused) {
    // Where the copy goes is seen where it stays: every length change fails, so the old contents cannot be
    // put back and the reason names the copy. A name a person gave is never taken: the next free one is.
    struct Case {
        const char* name;
        bool folderWritable;
        bool backupFolder;
        const char* taken; // a file of that name is there already
        const char* copy;  // where the copy is: beside ("") or in the backup folder ("backups")
    };
    const Case cases[] = {
        {"beside the file", true, true, nullptr, ""},
        {"beside, its first name taken", true, true, "doc.zel2~", ""},
        {"in the backup folder, the file's own folder not writable", false, true, nullptr, "backups"},
        {"nowhere: refused", false, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir / "f";
        ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
        const std::string doc = folder + "/doc.zel2";
        WriteAll(doc, kOld);
        ASSERT_EQ(::chmod(doc.c_str(), 0666), 0);
        if (c.taken)
            WriteAll(folder + "/" + c.taken, {9, 9});
        if (!c.folderWritable) {
            // The folder refuses a replacement, so the file is written in place.
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        } else {
            ASSERT_EQ(::link(doc.c_str(), (folder + "/twin.zel2").c_str()), 0);
        }
        const std::set<std::string> before = Entries(folder);
        if (!c.backupFolder)
            SetBackupFolder("");
        std::string reason;
        bool written = false;
        {
            filetest::OrdinaryUser user({dir.path().string()});
            if (!c.folderWritable && !user.active()) {
                SetBackupFolder(BackupFolder::Path().string());
                GTEST_SKIP() << "cannot act as an ordinary user";
            }
            WriteOps ops = DefaultWriteOps();
            ops.ftruncate = [](int, off_t) {
                errno = EIO;
                return -1;
            };
            written = Write(doc, &reason, ops);
        }
        SetBackupFolder(BackupFolder::Path().string());
        EXPECT_FALSE(written);
        if (!c.copy) {
            EXPECT_EQ(reason, std::string(std::strerror(EACCES)) + "\n" + kNoBackupCopy);
            EXPECT_EQ(ReadAll(doc), kOld);
            EXPECT_EQ(Entries(folder), before);
        } else if (*c.copy == '\0') {
            const std::string copy = folder + (c.taken ? "/doc.zel2.~1~" : "/doc.zel2~");
            EXPECT_EQ(reason, std::string(std::strerror(EIO)) + "\n" + CopyNote(copy));
            EXPECT_EQ(ReadAll(copy), kOld);
            if (c.taken) {
                EXPECT_EQ(ReadAll(folder + "/" + c.taken), (std::vector<uint8_t>{9, 9}));
            }
            EXPECT_EQ(Entries(folder).size(), before.size() + 1);
        } else {
            const std::string copy = (BackupFolder::Path() / "doc.zel2~").string();
            EXPECT_EQ(reason, std::string(std::strerror(EIO)) + "\n" + CopyNote(copy));
            EXPECT_EQ(ReadAll(copy), kOld);
            EXPECT_EQ(Entries(folder), before);
            ::unlink(copy.c_str());
        }
        ::chmod(folder.c_str(), 0700);
    }
}

TEST(SaveInPlace, TheCopyOfAFileWithTheLongestNameHasANameTheFolderTakes) {
    TempDir dir;
    const std::string name = std::string(250, 'n') + ".zel2";
    WriteAll(dir / name, kOld);
    ASSERT_EQ(::link((dir / name).c_str(), (dir / "twin").c_str()), 0);
    WriteOps ops = DefaultWriteOps();
    ops.ftruncate = [](int, off_t) {
        errno = EIO;
        return -1;
    };
    std::string reason;
    EXPECT_FALSE(Write(dir / name, &reason, ops));
    EXPECT_EQ(reason, std::string(std::strerror(EIO)) + "\n" + CopyNote(dir / (name.substr(0, 254) + "~")));
    EXPECT_EQ(ReadAll(dir / (name.substr(0, 254) + "~")), kOld);
}

// A file system of its own, mounted for a test and taken away after it; active() is false where it cannot
// be mounted (not root, no loop devices).
class SmallFileSystem {
public:
    // A tmpfs of `bytes`, or an ext4 image of `bytes` with its usual share of blocks kept for root.
    SmallFileSystem(const TempDir& dir, bool ext4, std::size_t bytes) : mount_(dir / "mnt") {
        ::mkdir(mount_.c_str(), 0755);
        if (::geteuid() != 0)
            return;
        if (!ext4) {
            const std::string opts = "size=" + std::to_string(bytes);
            mounted_ = ::mount("tmpfs", mount_.c_str(), "tmpfs", 0, opts.c_str()) == 0;
            return;
        }
        const std::string image = dir / "fs.img";
        const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const bool sized = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!sized)
            return;
        const std::string mkfs = "mkfs.ext4 -q -F -m 5 -E root_owner=0:0 '" + image + "' >/dev/null 2>&1";
        const std::string mount = "mount -o loop '" + image + "' '" + mount_ + "' >/dev/null 2>&1";
        mounted_ = std::system(mkfs.c_str()) == 0 && std::system(mount.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(mount_.c_str(), MNT_DETACH);
    }
    bool active() const { return mounted_; }
    std::string operator/(const std::string& name) const { return mount_ + "/" + name; }

private:
    std::string mount_;
    bool mounted_ = false;
};

// Fills the file system as the current user until it takes no more bytes.
void Fill(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::vector<uint8_t> block(4096, 0x77);
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    for (std::size_t n = 512; fd >= 0 && n > 0; n /= 2)
        while (::write(fd, block.data(), n) > 0) {
        }
    if (fd >= 0)
        ::close(fd);
}

TEST(SaveInPlace, AFullFileSystemFailsTheSaveAndLeavesTheFileWhole) {
    // A hard-linked document on a full tmpfs: the copy beside it cannot be made, the new contents do not
    // fit; the old contents must stay, with the copy in a backup folder elsewhere or without one.
    const std::vector<uint8_t> old(3 * 4096, 0x11);
    const std::vector<uint8_t> bigger(5 * 4096, 0xB6);
    struct Case {
        const char* name;
        bool backupFolder; // on another file system
        bool leaveRoomForTheCopy;
    };
    const Case cases[] = {
        {"full, a backup folder elsewhere", true, false},
        {"full, no backup folder", false, false},
        {"room for the copy beside, not for more", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SmallFileSystem fs(dir, false, 64 * 1024);
        if (!fs.active())
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
        WriteAll(fs / "doc.zel2", old);
        ASSERT_EQ(::link((fs / "doc.zel2").c_str(), (fs / "twin.zel2").c_str()), 0);
        Fill(fs / "filler");
        if (c.leaveRoomForTheCopy) // the copy takes three of the four pages left
            WriteAll(fs / "filler", std::vector<uint8_t>(64 * 1024 - 2 * old.size() - 4096, 0));
        if (!c.backupFolder)
            SetBackupFolder("");
        std::string reason;
        const bool written = Write(fs / "doc.zel2", &reason, DefaultWriteOps(), nullptr, bigger);
        SetBackupFolder(BackupFolder::Path().string());
        EXPECT_FALSE(written);
        EXPECT_EQ(reason.substr(0, std::strlen(std::strerror(ENOSPC))), std::strerror(ENOSPC)) << reason;
        EXPECT_EQ(ReadAll(fs / "doc.zel2"), old);
        EXPECT_EQ(ReadAll(fs / "twin.zel2"), old);
        EXPECT_EQ(Entries(fs / ""), (std::set<std::string>{"doc.zel2", "twin.zel2", "filler"}));
        EXPECT_EQ(Backups(), std::set<std::string>{});
    }
}

TEST(SaveInPlace, AUserWithoutRootsReservedBlocksKeepsTheFileOnAFullDisk) {
    // On ext4 a share of the blocks is kept for root. A user fills the disk, then saves a hard-linked
    // document. Cutting the file first gave its blocks up, and a longer document then found no room: the
    // old contents were lost. New contents of the same length go into the file's own blocks; longer ones
    // are refused before any old byte is given up.
    struct Case {
        const char* name;
        std::size_t newBlocks;
        bool written;
    };
    const Case cases[] = {
        {"new contents of the same length", 8, true},
        {"new contents a block longer", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ::chmod(dir.path().c_str(), 0755);
        SmallFileSystem fs(dir, true, 4 * 1024 * 1024);
        if (!fs.active())
            GTEST_SKIP() << "cannot make and mount an ext4 image here (needs root and a loop device)";
        const std::string folder = fs / "work";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chown(folder.c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId), 0);
        const std::vector<uint8_t> old(8 * 4096, 0x11), bytes(c.newBlocks * 4096, 0xC7);
        const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(20), [&] {
            if (!filetest::BecomeUser(filetest::OrdinaryUser::kId))
                return 90;
            WriteAll(folder + "/doc.zel2", old);
            if (::link((folder + "/doc.zel2").c_str(), (folder + "/twin.zel2").c_str()) != 0)
                return 91;
            ::sync();
            Fill(folder + "/filler");
            std::string reason;
            const bool written = Write(folder + "/doc.zel2", &reason, DefaultWriteOps(), nullptr, bytes);
            if (!written)
                std::cerr << "refused: " << reason << "\n";
            const std::vector<uint8_t> now = ReadAll(folder + "/twin.zel2");
            if (written ? now != bytes : now != old)
                return 1;
            return written ? 0 : 2;
        });
        ASSERT_TRUE(run.finished);
        ASSERT_NE(run.exitCode, 90) << "cannot act as an ordinary user";
        EXPECT_EQ(run.exitCode, c.written ? 0 : 2)
            << "1: the document lost its contents, 0: saved, 2: refused";
    }
}

} // namespace
