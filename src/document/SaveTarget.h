// The file a save writes, found as the kernel's own open of the path finds it, and opened as a plain write
// of the path opens it, so that the kernel's guards apply to the save.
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
    bool exists = false;
    // The existing file as it was found: opened with O_PATH, or, where this save made it through a link to
    // a missing file, the descriptor that made it (open for writing).
    UniqueFd file;
    struct stat st {};
    // The existing file opened for writing as a plain write of the path opens it (see OpenAsPlainWrite).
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

// Opens the existing regular file for writing as a plain write of the path does (through the path as the
// user gave it, with O_CREAT and without truncating), so that the kernel applies its guards for links,
// FIFOs and files planted in sticky folders, and the user's permission to write it. It must be the file
// that was found. 0 (t.writable holds it), the error, or kNotRegular where something other than a
// regular file took its place; nothing is changed.
inline constexpr int kNotRegular = -1;
int OpenAsPlainWrite(Target& t);

// Takes away the empty file that a failed save made through a link, if the name is still that very file
// and its owner is the saver.
void RemoveCreatedFile(const Target& t);

} // namespace savefile
