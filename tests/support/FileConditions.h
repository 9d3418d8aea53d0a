// Hostile file conditions for tests: acting as an ordinary user (so that permission bits bind even when
// the tests run as root), releasing a reader that waits on a FIFO (so that a test of "refused without
// waiting" fails instead of hanging), a writer that waits on a FIFO, and running code in a child process
// with a time budget.
#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <initializer_list>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace filetest {

// While it lives, file permissions bind as they do for an ordinary user. Run as root, the process takes
// the effective user and group 65534 and hands the given folders to that user; otherwise nothing changes.
// active() is false when root could not give its privileges up (the test should then skip).
class OrdinaryUser {
public:
    explicit OrdinaryUser(std::initializer_list<std::string> folders = {}) {
        if (::geteuid() != 0) {
            active_ = true;
            return;
        }
        for (const std::string& f : folders)
            if (::chown(f.c_str(), kId, kId) != 0)
                return;
        if (::setegid(kId) != 0)
            return;
        if (::seteuid(kId) != 0) {
            (void)::setegid(0);
            return;
        }
        dropped_ = active_ = true;
    }
    ~OrdinaryUser() {
        if (dropped_) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;
    bool active() const { return active_; }
    static constexpr uid_t kId = 65534;

private:
    bool active_ = false;
    bool dropped_ = false;
};

// In a child process run as root: becomes the user and group `id` for good (no other groups). False when
// it cannot.
inline bool BecomeUser(uid_t id) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(id, id, id) == 0 && ::setresuid(id, id, id) == 0;
}

// Makes a FIFO at the path; false when it cannot.
inline bool MakeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0666) == 0;
}

// While it lives, a reader that waits in open() on the FIFO is released after `delay` (and every 100 ms
// after that): the FIFO is opened for writing, which succeeds only while a reader waits, and closed at
// once, so that the reader sees an empty stream. Code that never waits on the FIFO is not affected.
class FifoRelease {
public:
    FifoRelease(std::string path, std::chrono::milliseconds delay)
        : path_(std::move(path)), thread_([this, delay] { Run(delay); }) {}
    ~FifoRelease() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

private:
    void Run(std::chrono::milliseconds delay) {
        std::unique_lock lock(m_);
        if (cv_.wait_for(lock, delay, [this] { return stop_; }))
            return;
        do {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        } while (!cv_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; }));
    }
    std::string path_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread thread_;
};

// While it lives, a child process waits in open() on the FIFO with the given flags: for writing it gets
// through only when the FIFO is opened for reading, for reading only when it is opened for writing.
// released() tells whether that happened.
class FifoPeerWaiting {
public:
    FifoPeerWaiting(const std::string& path, int openFlags) : pid_(::fork()) {
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), openFlags | O_CLOEXEC);
            ::_exit(fd >= 0 ? 0 : 1);
        }
        // Time to reach the open() and wait in it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~FifoPeerWaiting() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    FifoPeerWaiting(const FifoPeerWaiting&) = delete;
    FifoPeerWaiting& operator=(const FifoPeerWaiting&) = delete;
    bool started() const { return pid_ > 0; }
    // Whether the child got through its open() (looked at for a while, as it may take a moment).
    bool released() {
        for (int i = 0; i < 20 && !exited_; ++i) {
            int status = 0;
            exited_ = ::waitpid(pid_, &status, WNOHANG) == pid_;
            if (!exited_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return exited_;
    }

private:
    pid_t pid_;
    bool exited_ = false;
};

struct FifoWriterWaiting : FifoPeerWaiting {
    explicit FifoWriterWaiting(const std::string& path) : FifoPeerWaiting(path, O_WRONLY) {}
};

struct FifoReaderWaiting : FifoPeerWaiting {
    explicit FifoReaderWaiting(const std::string& path) : FifoPeerWaiting(path, O_RDONLY) {}
};

// A kernel setting under /proc/sys (e.g. "fs/protected_regular"), set for as long as this lives and put
// back afterwards, also when a test fails. set() is false where it cannot be written (not root, a
// read-only /proc/sys); value() reads what the kernel holds now.
class KernelSetting {
public:
    explicit KernelSetting(std::string name) : path_("/proc/sys/" + std::move(name)) { saved_ = value(); }
    ~KernelSetting() {
        if (changed_)
            (void)Write(saved_);
    }
    KernelSetting(const KernelSetting&) = delete;
    KernelSetting& operator=(const KernelSetting&) = delete;
    bool set(const std::string& v) {
        if (saved_.empty() || !Write(v))
            return false;
        changed_ = true;
        return value() == v;
    }
    std::string value() const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return "";
        char buf[32] = {};
        const ssize_t n = ::read(fd, buf, sizeof buf - 1);
        ::close(fd);
        std::string v(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!v.empty() && (v.back() == '\n' || v.back() == ' '))
            v.pop_back();
        return v;
    }
    const std::string& saved() const { return saved_; }

private:
    bool Write(const std::string& v) const {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = ::write(fd, v.data(), v.size()) == static_cast<ssize_t>(v.size());
        return ::close(fd) == 0 && ok;
    }
    std::string path_;
    std::string saved_;
    bool changed_ = false;
};

struct ChildRun {
    bool finished = false; // false: still running when the budget ran out, and killed
    int exitCode = -1;     // -1 when it did not exit normally
    int signal = 0;        // the signal that ended it
    long maxRssKiB = 0;    // its peak resident size
};

// Runs body() in a child process, whose exit code is body's result, and waits at most `budget` for it.
// The child leaves with _exit: nothing of the test program's own shutdown runs twice.
template <class Body> ChildRun RunInChild(std::chrono::milliseconds budget, Body&& body) {
    ChildRun r;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    const pid_t pid = ::fork();
    if (pid < 0)
        return r;
    if (pid == 0) {
        int rc = 99;
        try {
            rc = body();
        } catch (...) {
        }
        ::_exit(rc);
    }
    int status = 0;
    rusage ru{};
    for (;;) {
        if (::wait4(pid, &status, WNOHANG, &ru) == pid) {
            r.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &ru);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
    r.maxRssKiB = ru.ru_maxrss;
    return r;
}

// The bytes this process read (through read(2) and its relatives) while op() ran; -1 when the kernel
// does not tell. The reads of the counter itself are taken out.
template <class Op> long long BytesReadBy(Op&& op) {
    struct Snapshot {
        long long rchar = -1;
        long long own = 0; // the length of the read that fetched it
    };
    const auto snapshot = [] {
        Snapshot s;
        const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return s;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf - 1);
        ::close(fd);
        if (n <= 0)
            return s;
        buf[n] = '\0';
        if (std::sscanf(buf, "rchar: %lld", &s.rchar) != 1)
            s.rchar = -1;
        s.own = n;
        return s;
    };
    const Snapshot before = snapshot();
    op();
    const Snapshot after = snapshot();
    if (before.rchar < 0 || after.rchar < 0)
        return -1;
    return after.rchar - before.rchar - before.own;
}

} // namespace filetest
