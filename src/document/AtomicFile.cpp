#include "document/AtomicFile.h"

#include "document/RegularFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

const WriteOps& DefaultWriteOps() {
    static const WriteOps ops{&::write, &::fsync, &::close, &::renameat};
    return ops;
}

namespace {

struct DirFd {
    int fd;
    ~DirFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The file a path finally names: symbolic links are followed (relative ones from their own folder), so
// that the new contents replace the linked file and the link stays in place. A target that does not exist
// yet is where the file will be created.
std::string FinalTarget(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)))
            return p;
        std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec)
            return p;
        if (target.is_relative())
            target = std::filesystem::path(p).parent_path() / target;
        p = target.string();
    }
    return p; // a loop of links: stat() reports it
}

// A fresh hidden name for a temporary file: short, so that it fits in any folder the target fits in.
std::string TempName() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned> counter{0};
    unsigned char rnd[6];
    if (::getrandom(rnd, sizeof rnd, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof rnd)) {
        auto x =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(::getpid()) << 20) ^ (counter++ * 0x9E3779B97F4A7C15ull);
        for (unsigned char& c : rnd) {
            c = static_cast<unsigned char>(x);
            x >>= 8;
        }
    }
    std::string name = kTempFilePrefix;
    for (unsigned char c : rnd)
        name += kChars[c % (sizeof kChars - 1)];
    return name;
}

// Gives an unnamed file a name in the folder: through /proc, else by its descriptor (which needs a
// privilege that not every user has). errno tells why it failed.
bool LinkUnnamed(int fd, int dirFd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return ::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0;
}

constexpr int kNameTries = 100;

// Whether a name is one that TempName() gives.
bool IsTempName(std::string_view name) {
    const std::string_view prefix = kTempFilePrefix;
    if (name.size() != kTempFileNameLength || name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

// A save keeps its temporary file locked from its creation to the replacement, so that another save in
// the folder cannot take it for one that a killed save left. Where the file system has no locks, the
// file is only not locked. False when the lock is held elsewhere.
bool Lock(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// Keeps a file's lock beyond the close of the descriptor that is written through, up to the replacement:
// a lock lasts as long as any descriptor of the opened file.
struct LockKeeper {
    explicit LockKeeper(int fd) : fd(::fcntl(fd, F_DUPFD_CLOEXEC, 0)) {}
    ~LockKeeper() {
        if (fd >= 0)
            ::close(fd);
    }
    LockKeeper(const LockKeeper&) = delete;
    LockKeeper& operator=(const LockKeeper&) = delete;
    int fd;
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the hidden temporary files that killed saves left in the folder: only names of exactly our
// pattern, regular files of this user that no running save holds locked, and never the target itself.
// Whatever cannot be examined or removed stays.
void RemoveStaleTemporaries(int dirFd, const std::string& target) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return;
    }
    const uid_t me = ::geteuid();
    while (const dirent* e = ::readdir(list)) {
        if (!IsTempName(e->d_name) || e->d_name == target)
            continue;
        // Examined by its name first, so that nothing but a regular file is ever opened.
        struct stat named {};
        if (::fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != me)
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        // Locked, it is no running save's; the name must still be the file that was locked.
        if (::fstat(fd, &opened) == 0 && SameFile(opened, named) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(list);
}

// Creates a fresh hidden temporary file, locked. -1 with errno when none can be created.
int CreateNamedTemp(int dirFd, std::string& name) {
    for (int i = 0; i < kNameTries; ++i) {
        name = TempName();
        const int fd =
            ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another save may have taken the new name for a stale one between its creation and the lock:
        // then it is removed, and another name is taken.
        struct stat opened {};
        struct stat named {};
        if (Lock(fd) && ::fstat(fd, &opened) == 0 &&
            ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Errors by which the folder refuses a new file, or the replacement of the target, although the target
// itself may be written: a folder the user may not write, a sticky folder, a target mounted over another
// file. A full disk is none of them: there the old file must stay whole.
bool FolderRefusesNewFile(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}
bool FolderRefusesReplacement(int err) {
    return err == EBUSY || err == EACCES || err == EPERM;
}

struct Target {
    int dirFd;
    std::string base;
    bool exists;
    struct stat st;
};

// How one way of writing ended.
struct Outcome {
    enum Kind {
        Written,
        Failed,
        Unavailable,   // this way cannot be used here; the next one is tried
        FolderRefuses, // the folder refuses the new file or the replacement (the error says how)
    } kind = Written;
    int err = 0;
    const char* text = nullptr; // a reason of our own instead of the error's text
    WriteStep step = WriteStep::Write;
};

class Writer {
public:
    Writer(const Target& t, std::span<const std::span<const uint8_t>> parts, const WriteOps& ops)
        : t_(t), parts_(parts), ops_(ops) {}

    // Into an unnamed file, which gets a name only when it is complete.
    Outcome ThroughUnnamedFile() const {
        const int fd = ::openat(t_.dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0)
            return {Outcome::Unavailable};
        (void)Lock(fd);
        const LockKeeper lock(fd);
        TakeOverAttributes(fd);
        int err = WriteParts(fd);
        if (err == 0 && ops_.fsync(fd) != 0)
            err = errno;
        if (err != 0) {
            ops_.close(fd);
            return {Outcome::Failed, err};
        }
        // Complete: it gets a name now, the target's own when there is none yet, else a hidden one that
        // then replaces the target.
        std::string name;
        if (!t_.exists && LinkUnnamed(fd, t_.dirFd, t_.base)) {
            name = t_.base;
        } else {
            for (int i = 0; i < kNameTries && name.empty(); ++i) {
                const std::string tmp = TempName();
                if (LinkUnnamed(fd, t_.dirFd, tmp))
                    name = tmp;
                else if (errno != EEXIST)
                    break;
            }
        }
        if (name.empty()) {
            // The file cannot be named here (no /proc, no privilege): it is written again the other way.
            ops_.close(fd);
            return {Outcome::Unavailable};
        }
        if (ops_.close(fd) != 0) {
            err = errno;
            ::unlinkat(t_.dirFd, name.c_str(), 0);
            return {Outcome::Failed, err};
        }
        return name == t_.base ? Replaced() : Replace(name);
    }

    // Into a hidden named file, which then replaces the target.
    Outcome ThroughNamedFile() const {
        std::string tmp;
        const int fd = CreateNamedTemp(t_.dirFd, tmp);
        if (fd < 0) {
            const int err = errno;
            return {FolderRefusesNewFile(err) ? Outcome::FolderRefuses : Outcome::Failed, err, nullptr,
                    WriteStep::Create};
        }
        const LockKeeper lock(fd);
        TakeOverAttributes(fd);
        const auto fail = [&](int err, bool closeFd) {
            if (closeFd)
                ops_.close(fd);
            ::unlinkat(t_.dirFd, tmp.c_str(), 0);
            return Outcome{Outcome::Failed, err};
        };
        if (const int err = WriteParts(fd); err != 0)
            return fail(err, true);
        if (ops_.fsync(fd) != 0)
            return fail(errno, true);
        if (ops_.close(fd) != 0)
            return fail(errno, false);
        return Replace(tmp);
    }

    // Into the existing file itself, which keeps its owner, group, permissions and links. The new bytes
    // are written over the old ones before the file is cut to their length, so that a file that keeps its
    // size is never empty meanwhile.
    Outcome InPlace() const {
        const int fd =
            ::openat(t_.dirFd, t_.base.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return {Outcome::Failed, errno, nullptr, WriteStep::Create};
        // It was a regular file when it was examined; the file opened must be one too.
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ops_.close(fd);
            return {Outcome::Failed, 0, kNotARegularFile, WriteStep::Create};
        }
        off_t length = 0;
        for (const auto& part : parts_)
            length += static_cast<off_t>(part.size());
        int err = WriteParts(fd);
        if (err == 0 && ::ftruncate(fd, length) != 0)
            err = errno;
        if (err == 0 && ops_.fsync(fd) != 0)
            err = errno;
        if (ops_.close(fd) != 0 && err == 0)
            err = errno;
        return err == 0 ? Outcome{} : Outcome{Outcome::Failed, err};
    }

private:
    // 0 when every part was written, else the error.
    int WriteParts(int fd) const {
        for (const auto& part : parts_) {
            const uint8_t* p = part.data();
            std::size_t left = part.size();
            while (left > 0) {
                const ssize_t n = ops_.write(fd, p, left);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return n < 0 ? errno : ENOSPC;
                p += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        return 0;
    }

    // The new file gets the owner, group and permissions of the file it replaces; a new target the
    // user's, with the usual permissions for the umask. Only root may give a file away, and only a member
    // of a group may give the file to that group: a refusal leaves the user's own. The permissions come
    // last, as a change of owner clears the set-user-ID and set-group-ID bits.
    void TakeOverAttributes(int fd) const {
        mode_t mode = 0;
        if (t_.exists) {
            if (::fchown(fd, t_.st.st_uid, t_.st.st_gid) != 0)
                (void)::fchown(fd, static_cast<uid_t>(-1), t_.st.st_gid);
            mode = t_.st.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
    }

    // The complete temporary file `name` takes the target's place.
    Outcome Replace(const std::string& name) const {
        if (ops_.renameat(t_.dirFd, name.c_str(), t_.dirFd, t_.base.c_str()) != 0) {
            const int err = errno;
            ::unlinkat(t_.dirFd, name.c_str(), 0);
            return {t_.exists && FolderRefusesReplacement(err) ? Outcome::FolderRefuses : Outcome::Failed,
                    err};
        }
        return Replaced();
    }

    Outcome Replaced() const {
        // The new name is in place; a failing flush of the folder cannot undo that any more.
        (void)ops_.fsync(t_.dirFd);
        return {};
    }

    const Target& t_;
    std::span<const std::span<const uint8_t>> parts_;
    const WriteOps& ops_;
};

} // namespace

bool WriteFileAtomic(const std::string& requestedPath, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason, const WriteOps& ops, WriteStep* failedStep) {
    const auto fail = [&](int err, const char* text = nullptr, WriteStep step = WriteStep::Create) {
        if (reason)
            *reason = text ? text : std::strerror(err);
        if (failedStep)
            *failedStep = step;
        return false;
    };
    if (requestedPath.empty())
        return fail(ENOENT);
    const std::string path = FinalTarget(requestedPath);
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty() || base == "." || base == "..")
        return fail(EISDIR);
    const DirFd dirFd{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dirFd.fd < 0)
        return fail(errno);

    // An existing target must be a regular file that the user may write: the replacement needs only the
    // folder's permission, and would otherwise take a file that was protected from writing. Anything else
    // is refused as the readers refuse it, without being opened.
    Target t{dirFd.fd, base, false, {}};
    t.exists = ::fstatat(dirFd.fd, base.c_str(), &t.st, 0) == 0;
    if (!t.exists && errno != ENOENT)
        return fail(errno);
    if (t.exists && S_ISDIR(t.st.st_mode))
        return fail(EISDIR);
    if (t.exists && !S_ISREG(t.st.st_mode))
        return fail(0, kNotARegularFile);
    if (t.exists && ::faccessat(dirFd.fd, base.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(errno);

    RemoveStaleTemporaries(dirFd.fd, base);

    const Writer writer(t, parts, ops);
    Outcome o;
    if (t.exists && t.st.st_nlink > 1) {
        // Replacing one of its names would split the file from its other links.
        o = writer.InPlace();
    } else {
        o = {Outcome::Unavailable};
        if (ops.unnamedTemp)
            o = writer.ThroughUnnamedFile();
        if (o.kind == Outcome::Unavailable)
            o = writer.ThroughNamedFile();
        if (o.kind == Outcome::FolderRefuses)
            o = t.exists ? writer.InPlace() : Outcome{Outcome::Failed, o.err, nullptr, o.step};
    }
    if (o.kind == Outcome::Written)
        return true;
    return fail(o.err, o.text, o.step);
}
