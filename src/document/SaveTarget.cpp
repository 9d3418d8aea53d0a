#include "document/SaveTarget.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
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
    UniqueFd dirFd(OpenFolder(dir));
    if (!dirFd)
        return errno;
    // A file without a name (" (deleted)"), or one moved meanwhile: nothing to write to.
    struct stat named {};
    if (real.empty() || real[0] != '/' ||
        ::fstatat(dirFd.get(), base.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, st))
        return ENOENT;
    t.dir = std::move(dirFd);
    t.base = base;
    return 0;
}

// Takes the name away where it holds a file that this save made: the very file the create returned
// (`made`), still empty, its owner the saver. Another user's file made in the same moment stays.
void RemoveIfMadeHere(const Target& t, const struct stat& made) {
    struct stat named {};
    if (t.located && S_ISREG(made.st_mode) && made.st_uid == ::geteuid() &&
        ::fstatat(t.dir.get(), t.base.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, made) &&
        named.st_size == 0)
        ::unlinkat(t.dir.get(), t.base.c_str(), 0);
}

} // namespace

int Resolve(const std::string& path, Target& t) {
    std::string dir;
    Split(path, dir, t.base);
    if (t.base.empty() || t.base == "." || t.base == "..")
        return EISDIR;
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

int OpenAsPlainWrite(Target& t) {
    if (t.writable)
        return 0;
    UniqueFd fd(::open(t.path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd)
        return errno;
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return errno;
    if (!SameFile(opened, t.st)) {
        // The path names another file now. Where the file found went meanwhile, this open made a new one:
        // it goes again.
        RemoveIfMadeHere(t, opened);
        return S_ISREG(opened.st_mode) ? EAGAIN : kNotRegular;
    }
    t.writable = std::move(fd);
    return 0;
}

void RemoveCreatedFile(const Target& t) {
    if (t.createdThroughLink)
        RemoveIfMadeHere(t, t.st);
}

} // namespace savefile
