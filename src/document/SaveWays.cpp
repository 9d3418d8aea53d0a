#include "document/SaveWays.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "document/FileAttributes.h"
#include "document/RegularFile.h"
#include "document/TempFiles.h"
#include "document/UniqueFd.h"

namespace savefile {

namespace {

// A temporary file for an existing target is the user's alone until it has the target's owner and
// permissions; one for a new target is created as a plain create of the path would create the file.
mode_t TempMode(const Target& t) {
    return t.exists ? 0600 : 0666;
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

} // namespace

Outcome Writer::ThroughUnnamedFile() const {
    const int fd = ::openat(t_.dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, TempMode(t_));
    if (fd < 0)
        return {Outcome::Unavailable};
    (void)Lock(fd);
    // The lock lasts as long as any descriptor of the file: up to the replacement.
    const UniqueFd lock(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!TakeOverAttributes(fd, t_)) {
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
    std::string name;
    if (!t_.exists && LinkUnnamed(fd, t_.dir.get(), t_.base)) {
        name = t_.base;
    } else {
        for (int i = 0; i < kNameTries && name.empty(); ++i) {
            const std::string tmp = TempName();
            if (LinkUnnamed(fd, t_.dir.get(), tmp))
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
        ::unlinkat(t_.dir.get(), name.c_str(), 0);
        return {Outcome::Failed, err};
    }
    return name == t_.base ? Replaced() : Replace(name);
}

Outcome Writer::ThroughNamedFile() const {
    std::string tmp;
    const int fd = CreateNamedTemp(t_.dir.get(), tmp, TempMode(t_));
    if (fd < 0) {
        const int err = errno;
        return {FolderRefusesNewFile(err) ? Outcome::FolderRefuses : Outcome::Failed, err, nullptr,
                WriteStep::Create};
    }
    const UniqueFd lock(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    const auto fail = [&](int err, bool closeFd) {
        if (closeFd)
            ops_.close(fd);
        ::unlinkat(t_.dir.get(), tmp.c_str(), 0);
        return Outcome{Outcome::Failed, err};
    };
    if (!TakeOverAttributes(fd, t_)) {
        ::close(fd);
        ::unlinkat(t_.dir.get(), tmp.c_str(), 0);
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

Outcome Writer::InPlace() const {
    // A descriptor of its own, so that its close reports what the file system reports.
    const int fd = ::fcntl(t_.writable.get(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return {Outcome::Failed, errno, nullptr, WriteStep::Create};
    // A file that lost its last name meanwhile would take the new contents where nobody finds them.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_nlink == 0) {
        const int err = opened.st_nlink == 0 ? ENOENT : errno;
        ops_.close(fd);
        return {Outcome::Failed, err, nullptr, WriteStep::Create};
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

// 0 when every part was written, else the error.
int Writer::WriteParts(int fd, std::span<const std::span<const uint8_t>> parts) const {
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

// The complete temporary file `name` takes the target's place.
Outcome Writer::Replace(const std::string& name) const {
    if (ops_.renameat(t_.dir.get(), name.c_str(), t_.dir.get(), t_.base.c_str()) != 0) {
        const int err = errno;
        ::unlinkat(t_.dir.get(), name.c_str(), 0);
        return {t_.exists && FolderRefusesReplacement(err) ? Outcome::FolderRefuses : Outcome::Failed, err};
    }
    return Replaced();
}

Outcome Writer::Replaced() const {
    // The new name is in place; a failing flush of the folder cannot undo that any more. The folder is
    // flushed through a descriptor opened for reading (one opened with O_PATH cannot be flushed); a folder
    // the user may not read cannot be flushed.
    const UniqueFd dirFd(::openat(t_.dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd)
        (void)ops_.fsync(dirFd.get());
    return {};
}

} // namespace savefile
