#include "document/FileAttributes.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "document/RegularFile.h"
#include "document/UniqueFd.h"

namespace savefile {

namespace {

// Copies the old file's ACL and extended attributes to the new one, as the system's own copy does (the
// attributes it leaves out are left out here too). On a file system without them there is nothing to
// copy.
bool CopyAclAndAttributes(int fd, const Target& t) {
    const char* name = t.base.c_str();
    // Read through the descriptor the file was found with, so that only that file is ever opened.
    const UniqueFd old(OpenFoundFile(t, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (old)
        return perm_copy_fd(name, old.get(), name, fd, nullptr) == 0 &&
               attr_copy_fd(name, old.get(), name, fd, nullptr, nullptr) == 0;
    if (errno == ENOENT) // another file by now
        return false;
    // A file the user may not read: its ACL is read through its path all the same, but an attribute
    // that needs copying cannot be read.
    const std::string self = DescriptorPath(t.file.get());
    if (acl_t acl = acl_get_file(self.c_str(), ACL_TYPE_ACCESS)) {
        const int rc = acl_set_fd(fd, acl);
        acl_free(acl);
        if (rc != 0)
            return false;
    } else if (errno != ENOTSUP && errno != ENOSYS) {
        return false;
    }
    const ssize_t size = ::listxattr(self.c_str(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP || errno == ENOSYS;
    std::vector<char> names(static_cast<std::size_t>(size) + 1);
    const ssize_t got = ::listxattr(self.c_str(), names.data(), names.size() - 1);
    if (got < 0)
        return false;
    for (const char* n = names.data(); n < names.data() + got; n += std::strlen(n) + 1)
        if (attr_copy_check_permissions(n, nullptr))
            return false;
    return true;
}

} // namespace

// Only root may give a file away, and only a member of a group may give the file to that group: where the
// new file cannot have the old one's owner and group, it would be the user's own, which the old
// permissions could open to others. The permissions are set after the owner, as a change of owner clears
// the set-user-ID and set-group-ID bits; the write that follows clears them again unless the saver is
// privileged (root) to keep them, which no document needs.
bool TakeOverAttributes(int fd, const Target& t) {
    if (!t.exists)
        return true;
    if (::fchown(fd, t.st.st_uid, t.st.st_gid) != 0) {
        struct stat now {};
        if (::fstat(fd, &now) != 0 || now.st_uid != t.st.st_uid || now.st_gid != t.st.st_gid)
            return false;
    }
    const bool copied = CopyAclAndAttributes(fd, t);
    ::fchmod(fd, t.st.st_mode & 07777);
    return copied;
}

} // namespace savefile
