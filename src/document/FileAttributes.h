// What a new version of a file takes over from the file it replaces, beyond its bytes.
#pragma once

#include "document/SaveTarget.h"

namespace savefile {

// Gives the new file `fd` the owner, group, permissions, ACL and extended attributes of the existing file
// it is to replace. A new target gets nothing here: it was created with what a plain create of the path
// gives (0666 through the umask, or the folder's default ACL). False when the owner, the group, the ACL or
// an attribute could not be given to the new file.
bool TakeOverAttributes(int fd, const Target& t);

} // namespace savefile
