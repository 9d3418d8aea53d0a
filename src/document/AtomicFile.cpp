#include "document/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

const WriteOps& DefaultWriteOps() {
    static const WriteOps ops{&::write, &::fsync, &::close};
    return ops;
}

namespace {

bool Fail(std::string* reason, int err) {
    if (reason)
        *reason = std::strerror(err);
    return false;
}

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

} // namespace

bool WriteFileAtomic(const std::string& requestedPath, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason, const WriteOps& ops) {
    if (requestedPath.empty())
        return Fail(reason, ENOENT);
    const std::string path = FinalTarget(requestedPath);
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty() || base == "." || base == "..")
        return Fail(reason, EISDIR);
    const DirFd dirFd{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dirFd.fd < 0)
        return Fail(reason, errno);

    // An existing target must be a regular file that the user may write: the replacement needs only the
    // folder's permission, and would otherwise take a file that was protected from writing.
    struct stat st {};
    const bool exists = ::fstatat(dirFd.fd, base.c_str(), &st, 0) == 0;
    if (!exists && errno != ENOENT)
        return Fail(reason, errno);
    if (exists && !S_ISREG(st.st_mode))
        return Fail(reason, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (exists && ::faccessat(dirFd.fd, base.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(reason, errno);

    // Keep the permissions an existing file had; a new file gets the usual ones for the user's umask.
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // 0 when every part was written, else the error.
    const auto writeParts = [&](int fd) {
        for (const auto& part : parts) {
            const uint8_t* p = part.data();
            std::size_t left = part.size();
            while (left > 0) {
                const ssize_t n = ops.write(fd, p, left);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return n < 0 ? errno : ENOSPC;
                p += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        return 0;
    };

    if (ops.unnamedTemp) {
        const int fd = ::openat(dirFd.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, mode);
            int err = writeParts(fd);
            if (err == 0 && ops.fsync(fd) != 0)
                err = errno;
            if (err != 0) {
                ops.close(fd);
                return Fail(reason, err);
            }
            // Complete: it gets a name now, the target's own when there is none yet, else a hidden one
            // that then replaces the target.
            std::string name;
            if (!exists && LinkUnnamed(fd, dirFd.fd, base)) {
                name = base;
            } else {
                for (int i = 0; i < kNameTries && name.empty(); ++i) {
                    const std::string tmp = TempName();
                    if (LinkUnnamed(fd, dirFd.fd, tmp))
                        name = tmp;
                    else if (errno != EEXIST)
                        break;
                }
            }
            if (!name.empty()) {
                if (ops.close(fd) != 0) {
                    err = errno;
                    ::unlinkat(dirFd.fd, name.c_str(), 0);
                    return Fail(reason, err);
                }
                if (name != base && ::renameat(dirFd.fd, name.c_str(), dirFd.fd, base.c_str()) != 0) {
                    err = errno;
                    ::unlinkat(dirFd.fd, name.c_str(), 0);
                    return Fail(reason, err);
                }
                // The new name is in place; a failing flush of the folder cannot undo that any more.
                (void)ops.fsync(dirFd.fd);
                return true;
            }
            // The file cannot be named here (no /proc, no privilege): it is written again the other way.
            ops.close(fd);
        }
    }

    std::string tmp;
    int fd = -1;
    for (int i = 0; i < kNameTries && fd < 0; ++i) {
        tmp = TempName();
        fd = ::openat(dirFd.fd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(reason, errno);
    ::fchmod(fd, mode);
    const auto fail = [&](int err, bool closeFd) {
        if (closeFd)
            ops.close(fd);
        ::unlinkat(dirFd.fd, tmp.c_str(), 0);
        return Fail(reason, err);
    };
    if (const int err = writeParts(fd); err != 0)
        return fail(err, true);
    if (ops.fsync(fd) != 0)
        return fail(errno, true);
    if (ops.close(fd) != 0)
        return fail(errno, false);
    if (::renameat(dirFd.fd, tmp.c_str(), dirFd.fd, base.c_str()) != 0)
        return fail(errno, false);
    (void)ops.fsync(dirFd.fd);
    return true;
}
