// Writes a whole file or nothing. The new contents go into an unnamed temporary file in the target's
// folder (O_TMPFILE), which is given a name and put in place of the target only when every write and the
// flush succeeded, so that a save that is killed leaves nothing behind. Where the file system has no
// unnamed files, a hidden temporary file ".ZelBuilder-XXXXXX" takes its place; a save removes the ones
// that killed saves left in its folder. After the replacement the folder is flushed too, so that the new
// name survives a power cut. The new file takes over the old one's owner, group and permissions.
//
// Where the folder refuses the replacement although the file itself may be written (a folder the user may
// not write, a sticky folder, a file mounted over another), and for a file with other hard links (which
// must keep sharing it), the existing file is written in place instead: that keeps everything about it,
// but a failure half-way leaves it cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

struct WriteOps {
    // Same contract as POSIX write(2), fsync(2), close(2) and renameat(2). fsync is called for the new
    // file and, after the replacement, for its folder.
    ssize_t (*write)(int fd, const void* buf, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat)(int oldDirFd, const char* oldName, int newDirFd, const char* newName);
    // Whether an unnamed temporary file is tried first (false: straight to the hidden named one).
    bool unnamedTemp = true;
};
const WriteOps& DefaultWriteOps();

// The name prefix of the hidden temporary files; six letters or digits follow it.
inline constexpr const char* kTempFilePrefix = ".ZelBuilder-";
inline constexpr std::size_t kTempFileNameLength = 18;

// How far a failed write got: the file could not be created or opened at all, or its writing failed.
enum class WriteStep { Create, Write };

// Writes the parts one after another into the file the path names (through any symbolic links). An
// existing target must be a regular file that the user may write. On failure returns false, leaves the
// target as it was (except for a write in place that failed half-way), removes the temporary file, puts a
// human-readable reason (the system's error text) into *reason and the step that failed into *failedStep.
bool WriteFileAtomic(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason = nullptr, const WriteOps& ops = DefaultWriteOps(),
                     WriteStep* failedStep = nullptr);
