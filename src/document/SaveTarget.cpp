#include "document/SaveTarget.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "document/RegularFile.h"

namespace savefile {

namespace {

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

// The path of what a descriptor holds, as the kernel reports it; "" where it does not tell or the path is
// longer than the system takes.
std::string KernelPath(int fd) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(DescriptorPath(fd).c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf)
        return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

// The folder and name of the regular file a descriptor holds, as the kernel reports them; the name must
// still be that file. 0 or the error.
int Locate(int fd, const struct stat& st, Target& t) {
    const std::string real = KernelPath(fd);
    // A file without a name (" (deleted)"), one moved meanwhile, or one out of reach: nothing to write to.
    if (real.empty() || real[0] != '/')
        return ENOENT;
    std::string dir, base;
    Split(real, dir, base);
    UniqueFd dirFd(OpenFolder(dir));
    if (!dirFd)
        return errno;
    struct stat named {};
    if (::fstatat(dirFd.get(), base.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, st))
        return ENOENT;
    t.dir = std::move(dirFd);
    t.base = base;
    t.dirPath = dir;
    return 0;
}

// The descriptor for writing, with the non-blocking flag of its open taken off again.
int Writable(UniqueFd fd) {
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd.release();
}

} // namespace

int Resolve(const std::string& path, Target& t) {
    std::string dir;
    Split(path, dir, t.base);
    if (t.base.empty() || t.base == "." || t.base == "..")
        return EISDIR;
    t.dirPath = dir;
    t.dir = UniqueFd(OpenFolder(dir));
    if (!t.dir)
        return errno;
    UniqueFd f(::openat(t.dir.get(), t.base.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!f)
        return errno == ENOENT ? 0 : errno; // a new file
    if (::fstat(f.get(), &t.st) != 0)
        return errno;
    if (!S_ISLNK(t.st.st_mode)) {
        t.exists = true;
        t.file = std::move(f);
        return 0;
    }
    bool created = false;
    f = UniqueFd(::openat(t.dir.get(), t.base.c_str(), O_PATH | O_CLOEXEC));
    if (!f && errno == ENOENT) {
        // A plain write of the path: the file it opens counts as already opened for writing.
        f = UniqueFd(::openat(t.dir.get(), t.base.c_str(),
                              O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
        created = static_cast<bool>(f);
    }
    if (!f)
        return errno;
    if (::fstat(f.get(), &t.st) != 0)
        return errno;
    t.exists = true;
    if (S_ISREG(t.st.st_mode) && Locate(f.get(), t.st, t) != 0)
        t.located = false;
    if (created) {
        // Another user may have made the file in that moment: then it is theirs, not this save's.
        t.createdThroughLink = S_ISREG(t.st.st_mode) && t.st.st_uid == ::geteuid() && t.st.st_size == 0;
        t.writable = UniqueFd(::fcntl(f.get(), F_DUPFD_CLOEXEC, 0));
        if (!t.writable)
            return errno;
    }
    t.file = std::move(f);
    return 0;
}

int OpenForWriting(Target& t) {
    if (t.writable)
        return 0;
    constexpr int kWrite = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    const auto opened = [&](UniqueFd fd) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0)
            return errno;
        if (!SameFile(st, t.st))
            return kReplaced; // it is not ours to remove, whoever made it
        t.writable = UniqueFd(Writable(std::move(fd)));
        return 0;
    };
    if (!t.located) {
        // Its folder cannot be named: the file found is opened through the descriptor that holds it.
        UniqueFd fd(::open(DescriptorPath(t.file.get()).c_str(), kWrite));
        return fd ? opened(std::move(fd)) : errno;
    }
    // The name must still hold the file found; nothing else is ever opened through it.
    UniqueFd now(::openat(t.dir.get(), t.base.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!now || ::fstat(now.get(), &st) != 0 || !SameFile(st, t.st))
        return kReplaced;
    // O_CREAT makes the kernel apply its guard for files planted in sticky folders. Not blocking, so that
    // a FIFO put in the file's place in this very moment is not waited on.
    UniqueFd fd(::openat(t.dir.get(), t.base.c_str(), kWrite | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666));
    if (!fd && errno == EWOULDBLOCK) {
        // Another program holds a lease on the file, which the kernel now asks it to give up: the save
        // waits for that as a plain write does (at most the system's lease-break time), on the file found.
        fd = UniqueFd(::open(DescriptorPath(now.get()).c_str(), kWrite));
    }
    if (!fd)
        return errno == ELOOP || errno == ENXIO ? kReplaced : errno; // a link, a FIFO, a device by now
    return opened(std::move(fd));
}

bool AppendOnlyFolder(int dirFd) {
    struct statx sx {};
    return ::statx(dirFd, "", AT_EMPTY_PATH, 0, &sx) == 0 &&
           (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_APPEND) != 0;
}

std::string FolderPath(int dirFd, const std::string& fallback) {
    std::string path = KernelPath(dirFd);
    return path.empty() || path[0] != '/' ? fallback : path;
}

int OpenFoundFile(const Target& t, int flags) {
    UniqueFd fd(ReopenFile(t.file.get(), AT_FDCWD, t.path, flags));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0)
        return -1;
    if (!SameFile(st, t.st)) {
        errno = ENOENT;
        return -1;
    }
    return fd.release();
}

void RemoveCreatedFile(const Target& t) {
    // The very file the create returned, still empty, its owner the saver.
    struct stat named {};
    if (t.createdThroughLink && t.located &&
        ::fstatat(t.dir.get(), t.base.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, t.st) &&
        named.st_size == 0)
        ::unlinkat(t.dir.get(), t.base.c_str(), 0);
}

} // namespace savefile
