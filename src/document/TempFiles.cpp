#include "document/TempFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "document/AtomicFile.h"
#include "document/RegularFile.h"
#include "document/SaveTarget.h"
#include "document/UniqueFd.h"

namespace savefile {

namespace {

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

// Opens a stale temporary file that was examined through `pathFd` (and only that file) to lock it: for
// reading or, a write-only one, for writing. (The descriptor's path in /proc is a link, which must be
// followed; the caller compares the file opened with the one examined.)
int OpenToLock(int pathFd, int dirFd, const char* name) {
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ReopenFile(pathFd, dirFd, name, O_RDONLY | kFlags);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ReopenFile(pathFd, dirFd, name, O_WRONLY | kFlags);
}

} // namespace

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

bool Lock(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

int CreateNamedTemp(int dirFd, std::string& name, mode_t mode, int access) {
    for (int i = 0; i < kNameTries; ++i) {
        name = TempName();
        UniqueFd fd(::openat(dirFd, name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another save may have taken the new name for a stale one between its creation and the lock:
        // then it is removed, and another name is taken.
        struct stat opened {};
        struct stat named {};
        if (Lock(fd.get()) && ::fstat(fd.get(), &opened) == 0 &&
            ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            return fd.release();
    }
    errno = EEXIST;
    return -1;
}

int RenameNoReplace(int dirFd, const char* from, const char* to) {
    if (::renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename without replacing: a second link, which never replaces either.
    if (::linkat(dirFd, from, dirFd, to, 0) != 0)
        return errno;
    ::unlinkat(dirFd, from, 0);
    return 0;
}

bool LinkUnnamed(int fd, int dirFd, const std::string& name) {
    if (::linkat(AT_FDCWD, DescriptorPath(fd).c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return ::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0;
}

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
        // Examined without being opened, so that nothing but a regular file is ever opened.
        const UniqueFd pathFd(::openat(dirFd, e->d_name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat examined {};
        if (!pathFd || ::fstat(pathFd.get(), &examined) != 0 || !S_ISREG(examined.st_mode) ||
            (examined.st_uid != me && me != 0))
            continue;
        const UniqueFd fd(OpenToLock(pathFd.get(), dirFd, e->d_name));
        struct stat opened {};
        struct stat named {};
        // Locked, it is no running save's; the name must still be the file that was locked.
        if (fd && ::fstat(fd.get(), &opened) == 0 && SameFile(opened, examined) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            ::unlinkat(dirFd, e->d_name, 0);
    }
    ::closedir(list);
}

} // namespace savefile
