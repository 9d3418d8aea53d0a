#include "document/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const WriteOps& DefaultWriteOps() {
    static const WriteOps ops{&::write, &::fsync, &::close};
    return ops;
}

static void SetReason(std::string* reason, int err) {
    if (reason)
        *reason = std::strerror(err);
}

// The file a path finally names: symbolic links are followed (relative ones from their own folder), so
// that the new contents replace the linked file and the link stays in place. A target that does not exist
// yet is where the file will be created.
static std::string FinalTarget(const std::string& path) {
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

bool WriteFileAtomic(const std::string& requestedPath, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason, const WriteOps& ops) {
    if (requestedPath.empty()) {
        SetReason(reason, ENOENT);
        return false;
    }
    const std::string path = FinalTarget(requestedPath);
    // A target that exists but is not a regular file (a directory, say) is refused before anything is made.
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && errno == ELOOP) {
        SetReason(reason, ELOOP);
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        SetReason(reason, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    std::vector<char> tmpl(path.begin(), path.end());
    static constexpr char kSuffix[] = ".XXXXXX";
    tmpl.insert(tmpl.end(), kSuffix, kSuffix + sizeof kSuffix);  // includes the terminator
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        SetReason(reason, errno);
        return false;
    }
    const std::string tmpPath(tmpl.data());
    // Keep the permissions an existing file had; a new file gets the usual ones for the user's umask.
    if (exists) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    auto fail = [&](int err, bool closeFd) {
        if (closeFd)
            ops.close(fd);
        ::unlink(tmpPath.c_str());
        SetReason(reason, err);
        return false;
    };
    for (const auto& part : parts) {
        const uint8_t* p = part.data();
        std::size_t left = part.size();
        while (left > 0) {
            const ssize_t n = ops.write(fd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(n < 0 ? errno : ENOSPC, true);
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (ops.fsync(fd) != 0)
        return fail(errno, true);
    if (ops.close(fd) != 0)
        return fail(errno, false);
    if (::rename(tmpPath.c_str(), path.c_str()) != 0)
        return fail(errno, false);
    return true;
}
