#include "document/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "document/UniqueFd.h"

namespace {

bool Fail(std::string* reason, const char* text) {
    if (reason)
        *reason = text;
    return false;
}

bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

const ReadOps& DefaultReadOps() {
    static const ReadOps ops{&::read};
    return ops;
}

std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

int ReopenFile(int pathFd, int dirFd, const std::string& path, int flags) {
    const int fd = ::open(DescriptorPath(pathFd).c_str(), flags);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    return ::openat(dirFd, path.c_str(), flags);
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                     long* fileSize, std::string* reason, const ReadOps& ops) {
    // The path is looked at without opening what it names: opening a device can set it going (a
    // watchdog starts, a tape rewinds), and opening a FIFO releases a writer that waits on it.
    const UniqueFd pathFd(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!pathFd)
        return Fail(reason, std::strerror(errno));
    struct stat st {};
    if (::fstat(pathFd.get(), &st) != 0)
        return Fail(reason, std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return Fail(reason, std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode))
        return Fail(reason, kNotARegularFile);

    // Only a regular file is opened, through the descriptor that was looked at; without /proc, by its
    // path again, and then it must still be the same file.
    const UniqueFd fd(ReopenFile(pathFd.get(), AT_FDCWD, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return Fail(reason, std::strerror(errno));
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return Fail(reason, std::strerror(errno));
    if (!SameFile(opened, st) || !S_ISREG(opened.st_mode))
        return Fail(reason, kNotARegularFile);

    // The size decides how much there is to read, so the end of the file is never read for nothing.
    const std::size_t want = std::min<std::size_t>(maxBytes, static_cast<std::size_t>(opened.st_size));
    std::vector<uint8_t> buf(want);
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ops.read(fd.get(), buf.data() + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(reason, std::strerror(errno));
        if (n == 0)
            return Fail(reason, kChangedWhileRead); // cut short meanwhile
        got += static_cast<std::size_t>(n);
    }
    // A file rewritten while it was read (written over, as a save in place does, or cut and written) may
    // have given old bytes and new ones: its size or its change time tells.
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0)
        return Fail(reason, std::strerror(errno));
    if (!SameVersion(opened, after))
        return Fail(reason, kChangedWhileRead);
    bytes = std::move(buf);
    if (fileSize)
        *fileSize = static_cast<long>(opened.st_size);
    return true;
}
