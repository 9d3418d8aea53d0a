// Saves that another program meets half-way: it changes what the name holds between the save's look and
// its open, or holds a lease on the file.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileConditions.h"
#include "SaveTestSupport.h"
#include "document/AtomicFile.h"

namespace {

using namespace savetest;

// What another program does once the save has looked at its target.
std::function<void()> g_anotherProgram;
void ActsAfterTheLook(const std::string&) {
    if (auto act = std::exchange(g_anotherProgram, nullptr))
        act();
}

// Another program renames its own entry over the target's name.
void RenameInto(const TempDir& dir, const char* from) {
    ASSERT_EQ(::rename((dir / from).c_str(), (dir / "doc.zel2").c_str()), 0);
}

// Another program puts a link to `to` in the target's place.
void LinkInItsPlace(const TempDir& dir, const char* to) {
    ASSERT_EQ(::symlink(to, (dir / "swap").c_str()), 0);
    RenameInto(dir, "swap");
}

// Records which entries of a folder are opened (not merely looked at: an O_PATH descriptor opens nothing).
class OpenWatch {
public:
    explicit OpenWatch(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    }
    ~OpenWatch() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The names of the files opened since the last call (the folder's own openings, and the unnamed files
    // a save makes, which the kernel names "#" and a number, left out).
    std::set<std::string> Opened() {
        std::set<std::string> names;
        alignas(inotify_event) char buf[4096];
        ssize_t n = 0;
        while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                const std::string name = e->len > 0 ? e->name : "";
                if (!(e->mask & IN_ISDIR) && name.rfind('#', 0) != 0)
                    names.insert(name);
                p += sizeof(inotify_event) + e->len;
            }
        }
        return names;
    }
    bool active() const { return fd_ >= 0; }

private:
    int fd_;
};

TEST(SaveRace, AnotherProgramActingBetweenTheLookAndTheOpenGetsNothingOpenedCreatedOrRemoved) {
    // Between the save's look at the name and its open for writing, another program renames something
    // into the file's place or makes it anew. The save must open nothing but the file it looked at, so it
    // opens nothing, is refused, and creates and removes nothing. Run as an ordinary user where the tests
    // run as root, so that a file's permissions bind.
    enum Prop { None, Device, Fifo }; // what the other program has ready in the folder
    struct Case {
        const char* name;
        bool existing; // the target exists when the save looks
        Prop prop;
        void (*act)(const TempDir& dir); // what the other program does
        const char* reason;              // why the save is refused
        std::set<std::string> after;     // the folder's entries afterwards
    };
    const Case cases[] = {
        {"a link to a device put in its place",
         true,
         Device,
         [](const TempDir& dir) { LinkInItsPlace(dir, "null"); },
         kReplacedMeanwhile,
         {"doc.zel2", "null"}},
        {"a FIFO with a waiting reader put in its place",
         true,
         Fifo,
         [](const TempDir& dir) { RenameInto(dir, "fifo"); },
         kReplacedMeanwhile,
         {"doc.zel2"}},
        {"removed and made anew, empty",
         true,
         None,
         [](const TempDir& dir) {
             ASSERT_EQ(::unlink((dir / "doc.zel2").c_str()), 0);
             WriteAll(dir / "doc.zel2", {});
         },
         kReplacedMeanwhile,
         {"doc.zel2"}},
        {"a link to a missing file put in its place",
         true,
         None,
         [](const TempDir& dir) { LinkInItsPlace(dir, "missing.zel2"); },
         kReplacedMeanwhile,
         {"doc.zel2"}},
        // A new file's name that appears meanwhile is looked at again as an existing file: this one the
        // user may not write.
        {"a new name made, read-only",
         false,
         None,
         [](const TempDir& dir) {
             WriteAll(dir / "doc.zel2", {7, 7, 7});
             ASSERT_EQ(::chmod((dir / "doc.zel2").c_str(), 0444), 0);
         },
         nullptr,
         {"doc.zel2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prop == Device && ::geteuid() != 0) {
            std::cout << "skipped (only root can make a device node): " << c.name << "\n";
            continue;
        }
        TempDir dir;
        if (c.existing)
            WriteAll(dir / "doc.zel2", kOld);
        if (c.prop == Device) {
            ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        }
        std::optional<filetest::FifoReaderWaiting> reader;
        if (c.prop == Fifo) {
            ASSERT_TRUE(filetest::MakeFifo(dir / "fifo"));
            reader.emplace(dir / "fifo");
        }
        filetest::OrdinaryUser user({dir.path().string()});
        if (!c.reason && !user.active()) {
            std::cout << "skipped (cannot act as an ordinary user): " << c.name << "\n";
            continue;
        }
        OpenWatch watch(dir.path().string());
        ASSERT_TRUE(watch.active());
        g_anotherProgram = [&] {
            c.act(dir);
            (void)watch.Opened(); // what the other program opened itself
        };
        WriteOps ops = DefaultWriteOps();
        ops.looked = &ActsAfterTheLook;
        std::string reason;
        EXPECT_FALSE(Write(dir / "doc.zel2", &reason, ops));
        EXPECT_EQ(reason, c.reason ? c.reason : std::strerror(EACCES));
        EXPECT_EQ(watch.Opened(), std::set<std::string>{}) << "something was opened";
        if (reader) {
            EXPECT_FALSE(reader->released()) << "the FIFO was opened";
        }
        EXPECT_EQ(Entries(dir), c.after);
        if (!c.existing) {
            EXPECT_EQ(ReadAll(dir / "doc.zel2"), (std::vector<uint8_t>{7, 7, 7}));
        }
        if (c.existing && c.prop == None) {
            EXPECT_EQ(ReadAll(dir / "doc.zel2").size(), 0u) << "the other program's file, or the link";
        }
    }
}

TEST(SaveRace, ALeaseAnotherProgramHoldsIsWaitedFor) {
    // A program that reads the file holds a lease on it (as file servers do); a plain write waits until
    // it has given the lease up, and so does the save, whether it replaces the file or writes it in place.
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "replaced");
        TempDir dir;
        const std::string doc = dir / "doc.zel2";
        WriteAll(doc, kOld);
        if (inPlace) {
            ASSERT_EQ(::link(doc.c_str(), (dir / "twin.zel2").c_str()), 0);
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        constexpr auto kHeld = std::chrono::milliseconds(300);
        const pid_t holder = ::fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            // Takes a read lease, waits for the kernel's request to give it up, holds it a little longer.
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGIO);
            ::sigprocmask(SIG_BLOCK, &set, nullptr);
            const int fd = ::open(doc.c_str(), O_RDONLY | O_CLOEXEC);
            const char ok = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
            (void)::write(ready[1], &ok, 1);
            const timespec wait{10, 0};
            const bool asked = ::sigtimedwait(&set, nullptr, &wait) == SIGIO;
            ::usleep(static_cast<useconds_t>(std::chrono::microseconds(kHeld).count()));
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            ::_exit(asked ? 0 : 1);
        }
        char ok = 0;
        ASSERT_EQ(::read(ready[0], &ok, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        if (ok != 'y') {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
            GTEST_SKIP() << "the file system takes no leases here";
        }
        const auto start = std::chrono::steady_clock::now();
        std::string reason;
        EXPECT_TRUE(Write(doc, &reason)) << reason;
        const auto took = std::chrono::steady_clock::now() - start;
        int status = 0;
        ASSERT_EQ(::waitpid(holder, &status, 0), holder);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the holder was never asked to give it up";
        EXPECT_GE(took, kHeld / 2) << "the save did not wait for the lease";
        EXPECT_EQ(ReadAll(doc), kNew);
    }
}

} // namespace
