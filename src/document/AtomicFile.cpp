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

// Whether the folder takes new names but never gives one up (chattr +a): a replacement there would fail
// and leave its temporary file behind for good.
bool AppendOnly(const Target& t) {
    struct statx sx {};
    return ::statx(t.dir.get(), "", AT_EMPTY_PATH, 0, &sx) == 0 &&
           (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_APPEND) != 0;
}

// Chooses the way of writing the target, which was found and, if it exists, opened as a plain write.
Outcome Save(const Target& t, const Writer& writer, const WriteOps& ops) {
    if (!t.located) // its folder is out of reach
        return writer.InPlace();
    RemoveStaleTemporaries(t.dir.get(), t.base);
    // Replacing one of the names of a file with other links would split it from them.
    if (t.exists && (t.st.st_nlink > 1 || AppendOnly(t)))
        return writer.InPlace();
    Outcome o{Outcome::Unavailable};
    if (ops.unnamedTemp)
        o = writer.ThroughUnnamedFile();
    if (o.kind == Outcome::Unavailable) {
        if (!t.exists && AppendOnly(t)) // its temporary file could not be given up
            return {Outcome::Failed, EPERM, nullptr, WriteStep::Create};
        o = writer.ThroughNamedFile();
    }
    if (o.kind == Outcome::FolderRefuses || o.kind == Outcome::KeepTheFile)
        o = t.exists ? writer.InPlace() : Outcome{Outcome::Failed, o.err, nullptr, o.step};
    return o;
}

} // namespace

bool WriteFileAtomic(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                     std::string* reason, const WriteOps& ops, WriteStep* failedStep) {
    const auto fail = [&](int err, const char* text = nullptr, WriteStep step = WriteStep::Create) {
        if (reason)
            *reason = text ? text : std::strerror(err);
        if (failedStep)
            *failedStep = step;
        return false;
    };
    if (path.empty())
        return fail(ENOENT);
    Target t;
    t.path = path;
    if (const int err = Resolve(path, t); err != 0)
        return fail(err);

    // An existing target must be a regular file, refused otherwise as the readers refuse it, without being
    // opened; and it is opened as a plain write of the path opens it, so that the kernel decides whether
    // the user may write it (the replacement needs only the folder's permission, and would otherwise take
    // a file protected from writing or planted by another user in a sticky folder).
    if (t.exists && S_ISDIR(t.st.st_mode))
        return fail(EISDIR);
    if (t.exists && !S_ISREG(t.st.st_mode))
        return fail(0, kNotARegularFile);
    if (t.exists) {
        if (const int err = OpenAsPlainWrite(t); err != 0) {
            RemoveCreatedFile(t);
            return fail(err, err == kNotRegular ? kNotARegularFile : nullptr);
        }
    }

    const Outcome o = Save(t, Writer(t, parts, ops), ops);
    if (o.kind == Outcome::Written)
        return true;
    RemoveCreatedFile(t);
    return fail(o.err, o.text, o.step);
}
