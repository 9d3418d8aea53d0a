// Writes a whole file or nothing. The new contents go into an unnamed temporary file in the target's
// folder (O_TMPFILE), which is given a name and put in place of the target only when every write and the
// flush succeeded, so that a save that is killed leaves nothing behind. Where the file system has no
// unnamed files, a hidden temporary file ".ZelBuilder-XXXXXX" takes its place. After the replacement the
// folder is flushed too, so that the new name survives a power cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

struct WriteOps {
    // Same contract as POSIX write(2), fsync(2) and close(2). fsync is called for the new file and,
    // after the replacement, for its folder.
    ssize_t (*write)(int fd, const void* buf, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    // Whether an unnamed temporary file is tried first (false: straight to the hidden named one).
    bool unnamedTemp = true;
};
const WriteOps& DefaultWriteOps();

// The name prefix of the hidden temporary files.
inline constexpr const char* kTempFilePrefix = ".ZelBuilder-";

// Writes the parts one after another into the file the path names (through any symbolic links). An
// existing target must be a regular file that the user may write. On failure returns false, leaves the
// target as it was, removes the temporary file and puts a human-readable reason (the system's error
// text) into *reason.
bool WriteFileAtomic(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason = nullptr, const WriteOps& ops = DefaultWriteOps());
