#include "document/BackupCopy.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <span>
#include <unistd.h>
#include <vector>

#include "document/RegularFile.h"
#include "document/SaveWays.h"
#include "document/TempFiles.h"

namespace savefile {

namespace {

constexpr std::size_t kNameMax = NAME_MAX;
constexpr int kBackupNames = 100;
constexpr std::size_t kChunk = 64 * 1024;

std::string& BackupFolderRef() {
    static std::string folder;
    return folder;
}

// The n-th name for a copy of the file `base`: "base~", then "base.~1~", "base.~2~" and so on. A name
// that would be longer than a folder takes is cut first, at the start of a character.
std::string BackupName(const std::string& base, int n) {
    const std::string suffix = n == 0 ? "~" : ".~" + std::to_string(n) + "~";
    std::size_t keep = std::min(base.size(), kNameMax - suffix.size());
    while (keep > 0 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
        --keep;
    return base.substr(0, keep) + suffix;
}

// Copies everything `from` holds, from its start, to the current place of `to`. The bytes copied, or -1
// with the error in *err.
off_t CopyAll(int from, int to, const WriteOps& ops, int* err) {
    std::vector<uint8_t> buf(kChunk);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buf.data(), buf.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *err = errno;
            return -1;
        }
        if (n == 0)
            return at;
        if ((*err = WriteFully(to, std::span(buf.data(), static_cast<std::size_t>(n)), ops)) != 0)
            return -1;
        at += n;
    }
}

} // namespace

int BackupCopy::Make(const Target& t, int from, const WriteOps& ops) {
    int err = ENOENT; // no folder to keep it in
    // Beside the file, where the folder takes a file that can be taken away again.
    if (t.located && !AppendOnlyFolder(t.dir.get())) {
        err = MakeIn(t.dir.get(), t.dirPath, t.base, from, ops);
        if (err == 0)
            return 0;
    }
    const std::string folder = BackupFolderRef();
    if (folder.empty())
        return err;
    const UniqueFd dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return errno;
    RemoveStaleTemporaries(dir.get(), "");
    return MakeIn(dir.get(), folder, t.base, from, ops);
}

int BackupCopy::MakeIn(int dirFd, const std::string& folder, const std::string& base, int from,
                       const WriteOps& ops) {
    // Written whole under a hidden temporary name first, so that a copy under its own name is always whole.
    std::string tmp;
    UniqueFd fd(CreateNamedTemp(dirFd, tmp, 0600, O_RDWR));
    if (!fd)
        return errno;
    const auto drop = [&](int err) {
        ::unlinkat(dirFd, tmp.c_str(), 0);
        return err;
    };
    int err = 0;
    const off_t size = CopyAll(from, fd.get(), ops, &err);
    if (size < 0)
        return drop(err);
    if (ops.fsync(fd.get()) != 0)
        return drop(errno);
    std::string name;
    err = EEXIST;
    for (int n = 0; n < kBackupNames && err == EEXIST; ++n) {
        name = BackupName(base, n);
        err = RenameNoReplace(dirFd, tmp.c_str(), name.c_str());
    }
    if (err != 0)
        return drop(err);
    // The name is flushed too, so that the copy is found after a power cut.
    if (const UniqueFd list(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); list)
        (void)ops.fsync(list.get());
    if (::fstat(fd.get(), &st_) != 0 || !(dir_ = UniqueFd(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0)))) {
        err = errno;
        ::unlinkat(dirFd, name.c_str(), 0);
        return err;
    }
    folder_ = folder;
    name_ = name;
    fd_ = std::move(fd);
    size_ = size;
    return 0;
}

int BackupCopy::Restore(int to, const WriteOps& ops) const {
    if (::lseek(to, 0, SEEK_SET) < 0)
        return errno;
    int err = 0;
    const off_t copied = CopyAll(fd_.get(), to, ops, &err);
    if (copied < 0)
        return err;
    if (copied != size_)
        return EIO; // the copy is not what was made
    if (ops.ftruncate(to, size_) != 0 || ops.fsync(to) != 0)
        return errno;
    return 0;
}

std::string BackupCopy::Path() const {
    const std::string folder = FolderPath(dir_.get(), folder_);
    return folder == "/" ? "/" + name_ : folder + "/" + name_;
}

void BackupCopy::Remove() {
    struct stat named {};
    if (dir_ && ::fstatat(dir_.get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(named, st_))
        ::unlinkat(dir_.get(), name_.c_str(), 0);
    fd_.reset();
    dir_.reset();
}

} // namespace savefile

void SetBackupFolder(const std::string& folder) {
    savefile::BackupFolderRef() = folder;
}
