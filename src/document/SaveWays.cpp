#include "document/SaveWays.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "document/BackupCopy.h"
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
    if (!t_.exists) {
        // A new file takes its name only where the name is still free.
        if (LinkUnnamed(fd, t_.dir.get(), t_.base)) {
            name = t_.base;
        } else if (errno == EEXIST) {
            ops_.close(fd);
            return {Outcome::NameTaken};
        }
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
    int fd = ::fcntl(t_.writable.get(), F_DUPFD_CLOEXEC, 0);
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
    const off_t oldSize = opened.st_size;
    const auto newSize = static_cast<off_t>(all.size());

    // The old contents are kept whole aside before any of them is given up.
    BackupCopy copy;
    if (oldSize > 0) {
        const UniqueFd from(OpenFoundFile(t_, O_RDONLY | O_NOCTTY | O_CLOEXEC));
        const int err = from ? copy.Make(t_, from.get(), ops_) : errno;
        if (err != 0) {
            ops_.close(fd);
            return {Outcome::Failed, err, nullptr, WriteStep::Create, kNoBackupCopy};
        }
    }
    // Puts the old contents back after a failure (into -1: there is no descriptor left to do it with); the
    // copy goes only when they are back, else the reason says where it is.
    const auto undo = [&](int into, int err) {
        bool back = false;
        if (into >= 0) {
            back = oldSize > 0 ? copy.Restore(into, ops_) == 0
                               : ops_.ftruncate(into, 0) == 0 && ops_.fsync(into) == 0;
            ops_.close(into);
        }
        Outcome o{Outcome::Failed, err};
        if (back || oldSize == 0)
            copy.Remove();
        else
            o.note = "A copy of the previous contents is in \"" + copy.Path() + "\".";
        return o;
    };

    // The space the new contents need is reserved first (where the file system reserves space), so that
    // a full disk fails the save before any old byte is written over.
    if (newSize > oldSize && ops_.fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 &&
        (errno == ENOSPC || errno == EDQUOT)) {
        const int err = errno;
        ops_.close(fd);
        copy.Remove();
        return {Outcome::Failed, err};
    }
    // Longer than both contents while it holds some of each: never taken for a whole file. The old bytes
    // are written over, never cut away first, so no block is given up that the write may need again.
    if (ops_.ftruncate(fd, std::max(oldSize, newSize) + 1) != 0)
        return undo(fd, errno);
    int err = ::lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno;
    if (err == 0)
        err = WriteFully(fd, all, ops_);
    if (err == 0 && ops_.ftruncate(fd, newSize) != 0)
        err = errno;
    if (err == 0 && ops_.fsync(fd) != 0)
        err = errno;
    if (err != 0)
        return undo(fd, err);
    if (ops_.close(fd) != 0) {
        err = errno;
        return undo(::fcntl(t_.writable.get(), F_DUPFD_CLOEXEC, 0), err);
    }
    copy.Remove();
    return {};
}

int WriteFully(int fd, std::span<const uint8_t> bytes, const WriteOps& ops) {
    const uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ops.write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// 0 when every part was written, else the error.
int Writer::WriteParts(int fd, std::span<const std::span<const uint8_t>> parts) const {
    for (const auto& part : parts)
        if (const int err = WriteFully(fd, part, ops_); err != 0)
            return err;
    return 0;
}

// The complete temporary file `name` takes the target's place.
Outcome Writer::Replace(const std::string& name) const {
    if (!t_.exists) {
        // A new file takes its name only where the name is still free.
        if (const int err = RenameNoReplace(t_.dir.get(), name.c_str(), t_.base.c_str()); err != 0) {
            ::unlinkat(t_.dir.get(), name.c_str(), 0);
            return {err == EEXIST ? Outcome::NameTaken : Outcome::Failed, err};
        }
        return Replaced();
    }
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
