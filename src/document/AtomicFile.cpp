#include "document/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/RegularFile.h"
#include "document/SaveTarget.h"
#include "document/SaveWays.h"
#include "document/TempFiles.h"

const WriteOps& DefaultWriteOps() {
    static const WriteOps ops{&::write, &::fsync, &::close, &::renameat};
    return ops;
}

namespace {

using namespace savefile;

// Chooses the way of writing the target, which was found and, if it exists, opened for writing.
Outcome Save(const Target& t, const Writer& writer, const WriteOps& ops) {
    if (!t.located) // its folder is out of reach
        return writer.InPlace();
    RemoveStaleTemporaries(t.dir.get(), t.base);
    // Replacing one of the names of a file with other links would split it from them; an append-only
    // folder would keep the temporary file for good.
    if (t.exists && (t.st.st_nlink > 1 || AppendOnlyFolder(t.dir.get())))
        return writer.InPlace();
    Outcome o{Outcome::Unavailable};
    if (ops.unnamedTemp)
        o = writer.ThroughUnnamedFile();
    if (o.kind == Outcome::Unavailable) {
        if (!t.exists && AppendOnlyFolder(t.dir.get())) // its temporary file could not be given up
            return {Outcome::Failed, EPERM, nullptr, WriteStep::Create};
        o = writer.ThroughNamedFile();
    }
    if (o.kind == Outcome::FolderRefuses || o.kind == Outcome::KeepTheFile)
        o = t.exists ? writer.InPlace() : Outcome{Outcome::Failed, o.err, nullptr, o.step};
    return o;
}

// One attempt at the save: the target is looked at, opened if it exists, and written.
Outcome Attempt(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                const WriteOps& ops) {
    const auto failed = [](int err, const char* text = nullptr) {
        return Outcome{Outcome::Failed, err, text, WriteStep::Create};
    };
    Target t;
    t.path = path;
    if (const int err = Resolve(path, t); err != 0)
        return failed(err);
    if (ops.looked)
        ops.looked(path);

    // An existing target must be a regular file, refused otherwise as the readers refuse it, without being
    // opened; and it is opened for writing, so that the kernel decides whether the user may write it (the
    // replacement needs only the folder's permission, and would otherwise take a file protected from
    // writing or planted by another user in a sticky folder).
    if (t.exists && S_ISDIR(t.st.st_mode))
        return failed(EISDIR);
    if (t.exists && !S_ISREG(t.st.st_mode))
        return failed(0, kNotARegularFile);
    if (t.exists) {
        if (const int err = OpenForWriting(t); err != 0) {
            RemoveCreatedFile(t);
            return failed(err, err == kReplaced ? kReplacedMeanwhile : nullptr);
        }
    }
    const Outcome o = Save(t, Writer(t, parts, ops), ops);
    if (o.kind != Outcome::Written)
        RemoveCreatedFile(t);
    return o;
}

} // namespace

bool WriteFileAtomic(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason, const WriteOps& ops, WriteStep* failedStep) {
    Outcome o{Outcome::Failed, ENOENT, nullptr, WriteStep::Create};
    if (!path.empty()) {
        o = Attempt(path, parts, ops);
        // A new file's name that another program made meanwhile is not replaced: the file is looked at
        // again, now as an existing one.
        if (o.kind == Outcome::NameTaken)
            o = Attempt(path, parts, ops);
    }
    if (o.kind == Outcome::Written)
        return true;
    if (reason) {
        *reason = o.kind == Outcome::NameTaken ? kReplacedMeanwhile : o.text ? o.text : std::strerror(o.err);
        if (!o.note.empty())
            *reason += "\n" + o.note;
    }
    if (failedStep)
        *failedStep = o.step;
    return false;
}
