// Writes a whole file or nothing: the bytes go to a temporary file beside the target, which replaces
// the target only when every write, the flush and the close succeeded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

struct WriteOps {
    // Same contract as POSIX write(2), fsync(2) and close(2).
    ssize_t (*write)(int fd, const void* buf, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
};
const WriteOps& DefaultWriteOps();

// Writes the parts one after another into the file the path names (through any symbolic links). On
// failure returns false, leaves the target as it was, removes the temporary file and puts a
// human-readable reason (the system's error text) into *reason.
bool WriteFileAtomic(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason = nullptr, const WriteOps& ops = DefaultWriteOps());
