// The file a save writes, found as the kernel's own open of the path finds it, and opened for writing by
// its folder and name as found, so that the kernel's guards apply to the very file the save looked at.
#pragma once

#include <string>
#include <sys/stat.h>

#include "document/UniqueFd.h"

namespace savefile {

// The file to write: a name in a folder, and the file it names now.
struct Target {
    std::string path; // as the user gave it
    UniqueFd dir;     // opened with O_PATH: it may be a folder the user may write but not read
    std::string base;
    std::string dirPath; // the folder's path as the user gave it or as the kernel reports it
    bool exists = false;
    // The existing file as it was found: opened with O_PATH, or, where this save made it through a link to
    // a missing file, the descriptor that made it (open for writing).
    UniqueFd file;
    struct stat st {};
    // The existing file opened for writing (see OpenForWriting).
    UniqueFd writable;
    bool createdThroughLink = false; // made empty by this save, through a link to a missing file
    // Whether `dir` and `base` name the file. A file reached through a link whose folder cannot be found
    // by its path (a path longer than the system takes, no /proc) is only written in place.
    bool located = true;
};

// Finds the file the path names as the kernel's own open of the path does: a symbolic link in the last
// place is followed by the kernel, never read here, so that the kernel's guard for links that another user
// planted in a sticky shared folder applies; where the kernel refuses, so does the save. A link to a file
// that does not exist yet makes that file through the link, empty, as a plain write of the path would.
// From then on the save works on the folder and the file found, by descriptor. 0 or the error.
int Resolve(const std::string& path, Target& t);

// Opens the existing regular file for writing by the folder and the name it was found under (O_NOFOLLOW,
// with O_CREAT and without truncating), never by the path again, so that the kernel applies to that very
// file its guards for files planted in sticky folders and the user's permission to write it. The name is
// looked at once more first: where it no longer holds the file found (a link, a FIFO, a device or another
// file took its place, or it is gone), nothing is opened and kReplaced is returned. A lease that another
// program holds on the file is waited for, as a plain write waits. 0 (t.writable holds it), the error,
// or kReplaced; nothing is created, written or removed.
inline constexpr int kReplaced = -1;
int OpenForWriting(Target& t);

// Whether the folder takes new names but never gives one up (chattr +a).
bool AppendOnlyFolder(int dirFd);

// Opens, with `flags`, the existing file that was found (through the descriptor that holds it), checked to
// be that very file. The descriptor, or -1 with errno.
int OpenFoundFile(const Target& t, int flags);

// The folder's path as the kernel reports it, for messages; `fallback` where it does not tell.
std::string FolderPath(int dirFd, const std::string& fallback);

// Takes away the empty file that a failed save made through a link, if the name is still that very file
// and its owner is the saver.
void RemoveCreatedFile(const Target& t);

} // namespace savefile
