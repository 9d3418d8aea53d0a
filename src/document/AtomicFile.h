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
// The path is resolved by the kernel: a symbolic link is followed only where the kernel's own open of the
// path would follow it for this user (its guard for links in shared sticky folders applies), and a link to a
// file that does not exist yet creates that file, empty, as a plain write of the path does. Before anything
// is written, an existing file is opened for writing by the folder and the name it was found under, never by
// the path again, so that the kernel's guards for files planted in sticky folders, and the user's permission
// to write it, apply to that very file: where that open is refused, so is the save, and nothing changes;
// where the name holds something else by then, the save is refused and nothing is opened, created or
// removed. A lease another program holds on the file is waited for, as a plain write waits. A new name that
// another program makes while a new file is saved is never replaced: the save looks again, once, so that
// the rules for an existing file apply. Once resolved, the save stays with that file: a link changed
// meanwhile does not redirect it.
//
// Where the folder refuses the replacement although the file itself may be written (a folder the user may
// not write, a sticky folder, an append-only folder, a file mounted over another), for a file with other
// hard links (which must keep sharing it), and where the file's owner, group, ACL or extended attributes
// cannot be given to a new file (another user's file, a group the user is not in), and for a file reached
// through a link whose folder cannot be named (its full path is longer than the system takes), the
// existing file is written in place instead: that keeps everything about it. The old contents are first
// copied, whole and flushed, to a backup file beside it (its name followed by "~", or ".~N~" where that
// name is taken), or, where its folder takes no such file, into the backup folder (SetBackupFolder); where
// no copy can be made the save is refused and the file left as it was. The space the new contents need is
// reserved before any old byte is given up, and the old bytes are written over, never cut away first. While
// the new contents go in, the file is one byte longer than both its old and its new contents, so that a torn
// file is never taken for a whole one. A save that fails puts the old contents back from the copy and
// removes the copy; where even that fails, the copy stays and the failure says where it is. A save that is
// killed leaves the old or the new contents whole in the file, or the copy whole beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <span>
#include <string>
#include <sys/types.h>
#include <unistd.h>

struct WriteOps {
    // Same contract as POSIX write(2), fsync(2), close(2) and renameat(2). fsync is called for the new
    // file and, after the replacement, for its folder; for a write in place, also for the backup copy and
    // its folder.
    ssize_t (*write)(int fd, const void* buf, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat)(int oldDirFd, const char* oldName, int newDirFd, const char* newName);
    // Whether an unnamed temporary file is tried first (false: straight to the hidden named one).
    bool unnamedTemp = true;
    // Same contract as ftruncate(2) and fallocate(2), for a write in place.
    int (*ftruncate)(int fd, off_t length) = &::ftruncate;
    int (*fallocate)(int fd, int mode, off_t offset, off_t length) = &::fallocate;
    // Called once the target has been looked at, before it is opened or anything is made (another program
    // may act at that moment).
    void (*looked)(const std::string& path) = nullptr;
};
const WriteOps& DefaultWriteOps();

// The name prefix of the hidden temporary files. Twelve letters or digits follow it: ten random ones and
// two that check them, so that a name a person chose is not taken for one.
inline constexpr const char* kTempFilePrefix = ".~ZelBuilder-save-";
inline constexpr std::size_t kTempFileNameLength = std::char_traits<char>::length(kTempFilePrefix) + 12;

// The folder where a file written in place keeps the copy of its old contents when its own folder takes
// none (the user's data folder); empty: there is no such folder.
void SetBackupFolder(const std::string& folder);

// Why a save was refused: the file could not be copied before it was written in place (a line that
// follows the system's reason), and the name held something else by the time the file was opened.
inline constexpr const char* kNoBackupCopy = "No copy of the file's contents could be kept before it was "
                                             "written in place, so it was left as it was.";
inline constexpr const char* kReplacedMeanwhile =
    "Another program replaced or removed the file during the save; nothing was written";

// How far a failed write got: the file could not be created or opened at all, or its writing failed.
enum class WriteStep { Create, Write };

// Writes the parts one after another into the file the path names (through the symbolic links the kernel
// follows). An existing target must be a regular file that the user may write. On failure returns false,
// leaves the target as it was, removes the temporary file and a file it created through a link (where its
// folder can be named), puts a human-readable reason (the system's error text, or one of the texts above;
// where a backup copy had to be kept, followed by a line that says where it is) into *reason and the step
// that failed into *failedStep.
bool WriteFileAtomic(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason = nullptr, const WriteOps& ops = DefaultWriteOps(),
                     WriteStep* failedStep = nullptr);
