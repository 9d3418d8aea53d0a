// The three ways of writing a save: through an unnamed temporary file, through a hidden named one, and
// into the existing file itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "document/AtomicFile.h"
#include "document/SaveTarget.h"

namespace savefile {

// How one way of writing ended.
struct Outcome {
    enum Kind {
        Written,
        Failed,
        Unavailable,   // this way cannot be used here; the next one is tried
        FolderRefuses, // the folder refuses the new file or the replacement (the error says how)
        KeepTheFile,   // the file's owner, group, ACL or attributes cannot be given to a new file
        NameTaken,     // another program made the new file's name meanwhile; nothing was written there
    } kind = Written;
    int err = 0;
    const char* text = nullptr; // a reason of our own instead of the error's text
    WriteStep step = WriteStep::Write;
    std::string note = {}; // a line that follows the reason
};

// Writes all the bytes to the descriptor through ops.write. 0, or the error.
int WriteFully(int fd, std::span<const uint8_t> bytes, const WriteOps& ops);

class Writer {
public:
    Writer(const Target& t, std::span<const std::span<const uint8_t>> parts, const WriteOps& ops)
        : t_(t), parts_(parts), ops_(ops) {}

    // Into an unnamed file, which gets a name only when it is complete: the target's own for a new file,
    // else a hidden one that then replaces the target.
    Outcome ThroughUnnamedFile() const;

    // Into a hidden named file, which then replaces the target.
    Outcome ThroughNamedFile() const;

    // Into the existing file itself (t.writable), which keeps its owner, group, permissions, ACL,
    // attributes and links. Its old contents are first copied aside (BackupCopy) and its space reserved;
    // the new contents are then written over the old ones while the file is one byte longer than both,
    // and it is cut to their length and flushed. A failure puts the old contents back.
    Outcome InPlace() const;

private:
    int WriteParts(int fd, std::span<const std::span<const uint8_t>> parts) const;
    Outcome Replace(const std::string& name) const;
    Outcome Replaced() const;

    const Target& t_;
    std::span<const std::span<const uint8_t>> parts_;
    const WriteOps& ops_;
};

} // namespace savefile
