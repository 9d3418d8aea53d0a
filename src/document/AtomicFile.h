// Writes a whole file or nothing. The new contents go into an unnamed temporary file in the target's
// folder (O_TMPFILE), which is given a name and put in place of the target only when every write and the
// flush succeeded, so that a save that is killed leaves the old file whole. Where the file system has no
// unnamed files, a hidden temporary file (kTempFilePrefix and twelve letters or digits) takes its place;
// a killed save may leave that one, or an unnamed file it had just named, behind: the next save in the
// folder removes the ones that killed saves left. After the replacement the folder is flushed too, so that
// the new name survives a power cut (not where the user may not read the folder). The new file takes over
// the old one's owner, group, permissions, ACL and extended attributes; a new target gets what a plain
// create of the path gives (0666 through the umask, or the folder's default ACL).
//
// The path is resolved by the kernel: a symbolic link is followed only where the kernel's own open would
// follow it for this user (its guard for links in shared sticky folders applies), and a link to a file
// that does not exist yet creates that file, empty, as a plain write of the path does. An existing file is
// opened as a plain write of the path opens it before anything is written, so that the kernel's guards for
// files planted in sticky folders, and the user's permission to write the file, apply: where that open is
// refused, so is the save, and nothing changes. Once resolved, the save stays with that file: a link
// changed meanwhile does not redirect it.
//
// Where the folder refuses the replacement although the file itself may be written (a folder the user may
// not write, a sticky folder, an append-only folder, a file mounted over another), for a file with other
// hard links (which must keep sharing it), and where the file's owner, group, ACL or extended attributes
// cannot be given to a new file (another user's file, a group the user is not in), and for a file reached
// through a link whose folder cannot be named (its full path is longer than the system takes), the
// existing file is written in place instead: that keeps everything about it. It is cut to zero length
// before the new contents are written and flushed, so that a save killed or failing half-way leaves a file
// shorter than the new contents, never a mix of new and old bytes.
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

// The name prefix of the hidden temporary files. Twelve letters or digits follow it: ten random ones and
// two that check them, so that a name a person chose is not taken for one.
inline constexpr const char* kTempFilePrefix = ".~ZelBuilder-save-";
inline constexpr std::size_t kTempFileNameLength = std::char_traits<char>::length(kTempFilePrefix) + 12;

// How far a failed write got: the file could not be created or opened at all, or its writing failed.
enum class WriteStep { Create, Write };

// Writes the parts one after another into the file the path names (through the symbolic links the kernel
// follows). An existing target must be a regular file that the user may write. On failure returns false,
// leaves the target as it was (except for a write in place that failed half-way, which leaves it
// shorter), removes the temporary file and a file it created through a link (where its folder can be
// named), puts a human-readable reason (the system's error text) into *reason and the step that failed
// into *failedStep.
bool WriteFileAtomic(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason = nullptr, const WriteOps& ops = DefaultWriteOps(),
                     WriteStep* failedStep = nullptr);
