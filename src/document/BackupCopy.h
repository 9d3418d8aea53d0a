// The copy of a file's old contents that a write in place keeps until the new contents are safely in.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

#include "document/AtomicFile.h"
#include "document/SaveTarget.h"
#include "document/UniqueFd.h"

namespace savefile {

class BackupCopy {
public:
    // Copies everything the file holds (read through `from`, from its start to its end) into a new file,
    // flushed together with its name: beside the file, named as the file followed by "~" (or ".~N~" where
    // that name is taken), where the folder takes a new file that can be removed again; else likewise in
    // the backup folder. The copy is the user's alone (0600). 0 or the error; on failure nothing is left.
    int Make(const Target& t, int from, const WriteOps& ops);

    // Writes the copied contents back over the file `to` from its start and cuts it to their length, then
    // flushes it. 0 or the error.
    int Restore(int to, const WriteOps& ops) const;

    // Removes the copy: only the file this made, under the name it was given.
    void Remove();

    // Where the user finds it.
    std::string Path() const;

private:
    int MakeIn(int dirFd, const std::string& folder, const std::string& base, int from, const WriteOps& ops);

    UniqueFd dir_;
    std::string folder_; // the folder's path as it was given, where the kernel does not tell it
    std::string name_;
    UniqueFd fd_; // open for reading and writing
    struct stat st_ {};
    off_t size_ = 0;
};

} // namespace savefile
