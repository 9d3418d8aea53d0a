#include "document/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                     long* fileSize, std::string* reason) {
    // Opening without blocking: a FIFO would otherwise wait for a writer before the check below runs.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Fail(reason, std::strerror(errno));
    const FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Fail(reason, std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return Fail(reason, std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode))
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
