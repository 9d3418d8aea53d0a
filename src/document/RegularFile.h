// Reading a file the user named: only a regular file is read, and only a regular file is opened (a FIFO, a
// device or a folder is refused by its type, without being opened or waited on), with one size query and
// one pass over at most as many bytes as the caller uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// The reason given for anything that exists but is neither a regular file nor a folder.
inline constexpr const char* kNotARegularFile = "Not a regular file";
// The reason given when a file is cut short or rewritten while it is read.
inline constexpr const char* kChangedWhileRead = "The file changed while it was read.";

struct ReadOps {
    // Same contract as POSIX read(2).
    ssize_t (*read)(int fd, void* buf, std::size_t count);
};
const ReadOps& DefaultReadOps();

// Whether two looks at a file saw the very same file (not another one put under its name).
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path through which the kernel reaches the file a descriptor holds.
std::string DescriptorPath(int fd);

// Opens, with `flags`, the file that a descriptor opened with O_PATH holds: through that descriptor, or
// where there is no /proc by `path` (relative to the folder dirFd, or AT_FDCWD) again; the caller then
// checks that it is still the same file. The descriptor, or -1 with errno.
int ReopenFile(int pathFd, int dirFd, const std::string& path, int flags);

// Reads at most maxBytes from the start of the regular file the path names into `bytes` and its size
// (as the file system reports it) into *fileSize. Every byte up to that size (or maxBytes) is read, and
// the file must not change meanwhile: a read that ends early, or a file whose size or change time moved
// during the read, fails with kChangedWhileRead. On failure returns false, leaves `bytes` and *fileSize
// alone and puts the reason (the system's error text, or one of the texts above) into *reason.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                     long* fileSize = nullptr, std::string* reason = nullptr,
                     const ReadOps& ops = DefaultReadOps());
