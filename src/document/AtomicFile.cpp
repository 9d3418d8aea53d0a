#include "document/AtomicFile.h"

#include "document/RegularFile.h"

#include <acl/libacl.h>
#include <atomic>
#include <attr/libattr.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

const WriteOps& DefaultWriteOps() {
    static const WriteOps ops{&::write, &::fsync, &::close, &::renameat};
    return ops;
}

namespace {

// Owns a descriptor.
struct Fd {
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(Fd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd >= 0)
                ::close(fd);
            fd = std::exchange(o.fd, -1);
        }
        return *this;
    }
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Splits a path into its folder and its last name.
void Split(const std::string& path, std::string& dir, std::string& base) {
    const auto slash = path.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens a folder to work in by descriptor. "/." after its path makes a link in its last place an inner
// part of the path, which the kernel follows as it does in a plain open of a file in that folder.
int OpenFolder(const std::string& dir) {
    return ::open((dir + "/.").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The file to write: a name in a folder, and the file it names now.
struct Target {
    std::string path; // as the user gave it
    Fd dir;           // opened with O_PATH: it may be a folder the user may write but not read
    std::string base;
    bool exists = false;
    Fd file; // the existing file, opened with O_PATH
    struct stat st {};
    bool createdThroughLink = false; // made empty by this save, through a link to a missing file
    // Whether `dir` and `base` name the file. A file reached through a link whose folder cannot be found
    // by its path (a path longer than the system takes, no /proc) is only written in place, through `file`.
    bool located = true;
};

// The folder and name of the regular file a descriptor holds, as the kernel reports them; the name must
// still be that file. 0 or the error.
int Locate(int fd, const struct stat& st, Target& t) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(DescriptorPath(fd).c_str(), buf, sizeof buf);
    if (n < 0)
        return errno;
    if (static_cast<std::size_t>(n) >= sizeof buf)
        return ENAMETOOLONG;
    const std::string real(buf, static_cast<std::size_t>(n));
    std::string dir, base;
    Split(real, dir, base);
    Fd dirFd(OpenFolder(dir));
    if (dirFd.fd < 0)
        return errno;
    // A file without a name (" (deleted)"), or one moved meanwhile: nothing to write to.
    struct stat named {};
    if (real.empty() || real[0] != '/' || ::fstatat(dirFd.fd, base.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(named, st))
        return ENOENT;
    t.dir = std::move(dirFd);
    t.base = base;
    return 0;
}

// Finds the file the path names as the kernel's own open of the path does: a symbolic link in the last
// place is followed by the kernel, never read here, so that the kernel's guard for links that another user
// planted in a sticky shared folder applies; where the kernel refuses, so does the save. A link to a file
// that does not exist yet makes that file through the link, empty, as a plain write of the path would.
// From then on the save works on the folder and the file found, by descriptor. 0 or the error.
int Resolve(const std::string& path, Target& t) {
    std::string dir;
    Split(path, dir, t.base);
    if (t.base.empty() || t.base == "." || t.base == "..")
        return EISDIR;
    t.dir = Fd(OpenFolder(dir));
    if (t.dir.fd < 0)
        return errno;
    Fd f(::openat(t.dir.fd, t.base.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (f.fd < 0)
        return errno == ENOENT ? 0 : errno; // a new file
    if (::fstat(f.fd, &t.st) != 0)
        return errno;
    if (!S_ISLNK(t.st.st_mode)) {
        t.exists = true;
        t.file = std::move(f);
        return 0;
    }
    bool created = false;
    f = Fd(::openat(t.dir.fd, t.base.c_str(), O_PATH | O_CLOEXEC));
    if (f.fd < 0 && errno == ENOENT) {
        f = Fd(::openat(t.dir.fd, t.base.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
        created = f.fd >= 0;
    }
    if (f.fd < 0)
        return errno;
    if (::fstat(f.fd, &t.st) != 0)
        return errno;
    t.exists = true;
    if (S_ISREG(t.st.st_mode) && Locate(f.fd, t.st, t) != 0)
        t.located = false;
    t.file = std::move(f);
    t.createdThroughLink = created;
    return 0;
}

// The random letters and digits of a temporary file's name: ten, then two that check them.
constexpr char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kNameCharCount = sizeof kNameChars - 1;
constexpr std::size_t kRandomChars = 10;

std::pair<char, char> NameCheck(std::string_view random) {
    uint32_t h = 2166136261u;
    for (const char c : random)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    h %= kNameCharCount * kNameCharCount;
    return {kNameChars[h / kNameCharCount], kNameChars[h % kNameCharCount]};
}

// A fresh hidden name for a temporary file: short, so that it fits in any folder the target fits in.
std::string TempName() {
    static std::atomic<unsigned> counter{0};
    unsigned char rnd[kRandomChars];
    if (::getrandom(rnd, sizeof rnd, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof rnd)) {
        auto x =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(::getpid()) << 20) ^ (counter++ * 0x9E3779B97F4A7C15ull);
        for (unsigned char& c : rnd) {
            c = static_cast<unsigned char>(x);
            x = (x >> 8) | (x << 56);
        }
    }
    std::string name = kTempFilePrefix;
    for (unsigned char c : rnd)
        name += kNameChars[c % kNameCharCount];
    const auto [a, b] = NameCheck(std::string_view(name).substr(name.size() - kRandomChars));
    name += a;
    name += b;
    return name;
}

// Whether a name is one that TempName() gives.
bool IsTempName(std::string_view name) {
    const std::string_view prefix = kTempFilePrefix;
    if (name.size() != kTempFileNameLength || name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view rest = name.substr(prefix.size());
    for (const char c : rest)
        if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9'))
            return false;
    return NameCheck(rest.substr(0, kRandomChars)) == std::pair(rest[kRandomChars], rest[kRandomChars + 1]);
}

// Gives an unnamed file a name in the folder: through /proc, else by its descriptor (which needs a
// privilege that not every user has). errno tells why it failed.
bool LinkUnnamed(int fd, int dirFd, const std::string& name) {
    if (::linkat(AT_FDCWD, DescriptorPath(fd).c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return ::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0;
}

constexpr int kNameTries = 100;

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

// Removes the hidden temporary files that killed saves left in the folder: only names the writer makes,
// regular files of this user that no running save holds locked, and never the target itself. Whatever
// cannot be examined or removed stays, and so does everything in a folder the user may not read.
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
        // The lock needs a descriptor of the file, for reading or, of a write-only one, for writing.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(dirFd, e->d_name, O_RDONLY | kFlags);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(dirFd, e->d_name, O_WRONLY | kFlags);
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

// How one way of writing ended.
struct Outcome {
    enum Kind {
        Written,
        Failed,
        Unavailable,   // this way cannot be used here; the next one is tried
        FolderRefuses, // the folder refuses the new file or the replacement (the error says how)
        KeepTheFile,   // the file's owner, group, ACL or attributes cannot be given to a new file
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
        const int fd = ::openat(t_.dir.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0)
            return {Outcome::Unavailable};
        (void)Lock(fd);
        const LockKeeper lock(fd);
        if (!TakeOverAttributes(fd)) {
            ::close(fd);
            return {Outcome::KeepTheFile};
        }
        int err = WriteParts(fd, parts_);
        if (err == 0 && ops_.fsync(fd) != 0)
            err = errno;
        if (err != 0) {
            ops_.close(fd);
            return {Outcome::Failed, err};
        }
        // Complete: it gets a name now, the target's own when there is none yet, else a hidden one that
        // then replaces the target.
        std::string name;
        if (!t_.exists && LinkUnnamed(fd, t_.dir.fd, t_.base)) {
            name = t_.base;
        } else {
            for (int i = 0; i < kNameTries && name.empty(); ++i) {
                const std::string tmp = TempName();
                if (LinkUnnamed(fd, t_.dir.fd, tmp))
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
            ::unlinkat(t_.dir.fd, name.c_str(), 0);
            return {Outcome::Failed, err};
        }
        return name == t_.base ? Replaced() : Replace(name);
    }

    // Into a hidden named file, which then replaces the target.
    Outcome ThroughNamedFile() const {
        std::string tmp;
        const int fd = CreateNamedTemp(t_.dir.fd, tmp);
        if (fd < 0) {
            const int err = errno;
            return {FolderRefusesNewFile(err) ? Outcome::FolderRefuses : Outcome::Failed, err, nullptr,
                    WriteStep::Create};
        }
        const LockKeeper lock(fd);
        const auto fail = [&](int err, bool closeFd) {
            if (closeFd)
                ops_.close(fd);
            ::unlinkat(t_.dir.fd, tmp.c_str(), 0);
            return Outcome{Outcome::Failed, err};
        };
        if (!TakeOverAttributes(fd)) {
            ::close(fd);
            ::unlinkat(t_.dir.fd, tmp.c_str(), 0);
            return {Outcome::KeepTheFile};
        }
        if (const int err = WriteParts(fd, parts_); err != 0)
            return fail(err, true);
        if (ops_.fsync(fd) != 0)
            return fail(errno, true);
        if (ops_.close(fd) != 0)
            return fail(errno, false);
        return Replace(tmp);
    }

    // Into the existing file itself, which keeps its owner, group, permissions, ACL, attributes and links.
    // It is cut to zero length first and then written in one call, so that a save killed or failing
    // half-way leaves it shorter than the new contents, never a mix of new and old bytes.
    Outcome InPlace() const {
        const int fd = OpenForWriting();
        if (fd < 0)
            return {Outcome::Failed, errno, nullptr, WriteStep::Create};
        // It was a regular file when it was examined; the file opened must be that very file, and still
        // have a name.
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !SameFile(opened, t_.st) ||
            opened.st_nlink == 0) {
            ops_.close(fd);
            if (!S_ISREG(opened.st_mode))
                return {Outcome::Failed, 0, kNotARegularFile, WriteStep::Create};
            return {Outcome::Failed, opened.st_nlink == 0 ? ENOENT : EAGAIN, nullptr, WriteStep::Create};
        }
        std::vector<uint8_t> joined;
        std::span<const uint8_t> all;
        if (parts_.size() == 1) {
            all = parts_[0];
        } else {
            for (const auto& part : parts_)
                joined.insert(joined.end(), part.begin(), part.end());
            all = joined;
        }
        int err = ::ftruncate(fd, 0) == 0 ? 0 : errno;
        if (err == 0)
            err = WriteParts(fd, std::span(&all, 1));
        if (err == 0 && ops_.fsync(fd) != 0)
            err = errno;
        if (ops_.close(fd) != 0 && err == 0)
            err = errno;
        return err == 0 ? Outcome{} : Outcome{Outcome::Failed, err};
    }

private:
    // The existing file, opened for writing: by its name in its folder, else through the descriptor it
    // was found with (by its path again where there is no /proc).
    int OpenForWriting() const {
        constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        if (t_.located)
            return ::openat(t_.dir.fd, t_.base.c_str(), kFlags | O_NOFOLLOW);
        if (t_.createdThroughLink)
            return ::fcntl(t_.file.fd, F_DUPFD_CLOEXEC, 0);
        return ReopenFile(t_.file.fd, t_.path, kFlags);
    }

    // 0 when every part was written, else the error.
    int WriteParts(int fd, std::span<const std::span<const uint8_t>> parts) const {
        for (const auto& part : parts) {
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

    // The new file gets the owner, group, permissions, ACL and extended attributes of the file it
    // replaces; a new target the user's, with the usual permissions for the umask. Only root may give a
    // file away, and only a member of a group may give the file to that group: where the new file cannot
    // have the old one's owner and group, it would be the user's own, which the old permissions could
    // open to others. The permissions come last, as a change of owner clears the set-user-ID and
    // set-group-ID bits. False when the owner, the group, the ACL or an attribute could not be given to
    // the new file.
    bool TakeOverAttributes(int fd) const {
        if (!t_.exists) {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
            return true;
        }
        if (::fchown(fd, t_.st.st_uid, t_.st.st_gid) != 0) {
            struct stat now {};
            if (::fstat(fd, &now) != 0 || now.st_uid != t_.st.st_uid || now.st_gid != t_.st.st_gid)
                return false;
        }
        const bool copied = CopyAclAndAttributes(fd);
        ::fchmod(fd, t_.st.st_mode & 07777);
        return copied;
    }

    // Copies the old file's ACL and extended attributes to the new one, as the system's own copy does
    // (the attributes it leaves out are left out here too). On a file system without them there is
    // nothing to copy.
    bool CopyAclAndAttributes(int fd) const {
        const char* name = t_.base.c_str();
        Fd old(::openat(t_.dir.fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (old.fd >= 0) {
            struct stat st {};
            return ::fstat(old.fd, &st) == 0 && SameFile(st, t_.st) &&
                   perm_copy_fd(name, old.fd, name, fd, nullptr) == 0 &&
                   attr_copy_fd(name, old.fd, name, fd, nullptr, nullptr) == 0;
        }
        // A file the user may not read: its ACL is read through its path all the same, but an attribute
        // that needs copying cannot be read.
        const std::string self = DescriptorPath(t_.file.fd);
        if (acl_t acl = acl_get_file(self.c_str(), ACL_TYPE_ACCESS)) {
            const int rc = acl_set_fd(fd, acl);
            acl_free(acl);
            if (rc != 0)
                return false;
        } else if (errno != ENOTSUP && errno != ENOSYS) {
            return false;
        }
        const ssize_t size = ::listxattr(self.c_str(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP || errno == ENOSYS;
        std::vector<char> names(static_cast<std::size_t>(size) + 1);
        const ssize_t got = ::listxattr(self.c_str(), names.data(), names.size() - 1);
        if (got < 0)
            return false;
        for (const char* n = names.data(); n < names.data() + got; n += std::strlen(n) + 1)
            if (attr_copy_check_permissions(n, nullptr))
                return false;
        return true;
    }

    // The complete temporary file `name` takes the target's place.
    Outcome Replace(const std::string& name) const {
        if (ops_.renameat(t_.dir.fd, name.c_str(), t_.dir.fd, t_.base.c_str()) != 0) {
            const int err = errno;
            ::unlinkat(t_.dir.fd, name.c_str(), 0);
            return {t_.exists && FolderRefusesReplacement(err) ? Outcome::FolderRefuses : Outcome::Failed,
                    err};
        }
        return Replaced();
    }

    Outcome Replaced() const {
        // The new name is in place; a failing flush of the folder cannot undo that any more. A folder the
        // user may not read cannot be flushed.
        const int dirFd = ::openat(t_.dir.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            (void)ops_.fsync(dirFd);
            ::close(dirFd);
        }
        return {};
    }

    const Target& t_;
    std::span<const std::span<const uint8_t>> parts_;
    const WriteOps& ops_;
};

// Takes away the empty file that a failed save made through a link, if it is still that file.
void RemoveCreatedFile(const Target& t) {
    struct stat named {};
    if (::fstatat(t.dir.fd, t.base.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, t.st) &&
        named.st_size == 0)
        ::unlinkat(t.dir.fd, t.base.c_str(), 0);
}

} // namespace

bool WriteFileAtomic(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason, const WriteOps& ops, WriteStep* failedStep) {
    const auto fail = [&](int err, const char* text = nullptr, WriteStep step = WriteStep::Create) {
        if (reason)
            *reason = text ? text : std::strerror(err);
        if (failedStep)
            *failedStep = step;
        return false;
    };
    if (path.empty())
        return fail(ENOENT);
    Target t;
    t.path = path;
    if (const int err = Resolve(path, t); err != 0)
        return fail(err);

    // An existing target must be a regular file that the user may write: the replacement needs only the
    // folder's permission, and would otherwise take a file that was protected from writing. Anything else
    // is refused as the readers refuse it, without being opened.
    if (t.exists && S_ISDIR(t.st.st_mode))
        return fail(EISDIR);
    if (t.exists && !S_ISREG(t.st.st_mode))
        return fail(0, kNotARegularFile);
    const Writer writer(t, parts, ops);
    if (!t.located) {
        // Its folder is out of reach: the open for writing in place checks the user's permission.
        const Outcome o = writer.InPlace();
        return o.kind == Outcome::Written || fail(o.err, o.text, o.step);
    }
    if (t.exists && ::faccessat(t.dir.fd, t.base.c_str(), W_OK, AT_EACCESS) != 0) {
        const int err = errno;
        if (t.createdThroughLink)
            RemoveCreatedFile(t);
        return fail(err);
    }

    RemoveStaleTemporaries(t.dir.fd, t.base);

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
        if (o.kind == Outcome::FolderRefuses || o.kind == Outcome::KeepTheFile)
            o = t.exists ? writer.InPlace() : Outcome{Outcome::Failed, o.err, nullptr, o.step};
    }
    if (o.kind == Outcome::Written)
        return true;
    if (t.createdThroughLink)
        RemoveCreatedFile(t);
    return fail(o.err, o.text, o.step);
}
