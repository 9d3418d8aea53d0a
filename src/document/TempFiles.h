// The hidden temporary files of saves: their names, their creation, and the removal of those that killed
// saves left behind.
#pragma once

#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace savefile {

// How often a fresh name is tried before giving up.
inline constexpr int kNameTries = 100;

// A fresh hidden name for a temporary file (kTempFilePrefix, ten random letters or digits and two that
// check them): short, so that it fits in any folder the target fits in.
std::string TempName();

// Whether a name is one that TempName() gives.
bool IsTempName(std::string_view name);

// A save keeps its temporary file locked from its creation to the replacement, so that another save in
// the folder cannot take it for one that a killed save left. Where the file system has no locks, the
// file is only not locked. False when the lock is held elsewhere.
bool Lock(int fd);

// Creates a fresh hidden temporary file in the folder, with `mode` through the umask or the folder's
// default ACL as any new file, open for writing (or `access`), locked. -1 with errno when none can be
// created.
int CreateNamedTemp(int dirFd, std::string& name, mode_t mode, int access = O_WRONLY);

// Gives the file `from` the name `to` in the same folder, only where that name is free. 0, EEXIST where it
// is taken, or another error.
int RenameNoReplace(int dirFd, const char* from, const char* to);

// Gives an unnamed file a name in the folder: through /proc, else by its descriptor (which needs a
// privilege that not every user has). errno tells why it failed.
bool LinkUnnamed(int fd, int dirFd, const std::string& name);

// Removes the hidden temporary files that killed saves left in the folder: only names the writer makes,
// regular files of this user (of any user, for root, whose saves give their temporaries the owner of the
// file they replace) that no running save holds locked, and never the target itself. Whatever cannot be
// examined or removed stays, and so does everything in a folder the user may not read.
void RemoveStaleTemporaries(int dirFd, const std::string& target);

} // namespace savefile
