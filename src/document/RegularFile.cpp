#include "document/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fail(std::string* reason, const char* text) {
    if (reason)
        *reason = text;
    return false;
}

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

} // namespace

std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

int ReopenFile(int pathFd, const std::string& path, int flags) {
    const int fd = ::open(DescriptorPath(pathFd).c_str(), flags);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    return ::open(path.c_str(), flags);
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                     long* fileSize, std::string* reason) {
    // The path is looked at without opening what it names: opening a device can set it going (a
    // watchdog starts, a tape rewinds), and opening a FIFO releases a writer that waits on it.
    const int pathFd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (pathFd < 0)
        return Fail(reason, std::strerror(errno));
    const FdCloser pathCloser{pathFd};
    struct stat st {};
    if (::fstat(pathFd, &st) != 0)
        return Fail(reason, std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return Fail(reason, std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode))
        return Fail(reason, kNotARegularFile);

    // Only a regular file is opened, through the descriptor that was looked at; without /proc, by its
    // path again, and then it must still be the same file.
    const int fd = ReopenFile(pathFd, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Fail(reason, std::strerror(errno));
    const FdCloser closer{fd};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return Fail(reason, std::strerror(errno));
    if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino || !S_ISREG(opened.st_mode))
        return Fail(reason, kNotARegularFile);

    // The size decides how much there is to read, so the end of the file is never read for nothing.
    const std::size_t want = std::min<std::size_t>(maxBytes, static_cast<std::size_t>(st.st_size));
    std::vector<uint8_t> buf(want);
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, buf.data() + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(reason, std::strerror(errno));
        if (n == 0)
            break; // the file shrank meanwhile
        got += static_cast<std::size_t>(n);
    }
    buf.resize(got);
    bytes = std::move(buf);
    if (fileSize)
        *fileSize = static_cast<long>(st.st_size);
    return true;
}
