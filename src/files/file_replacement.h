// Writing a file so that it is only ever replaced whole. The bytes go to a new file beside the
// target; only when all of them are written and synced does the new file take the target's
// name, in one rename. Until then, and after any failure, the target holds its old bytes.
#pragma once

#include <string>

#include "files/file_system.h"

namespace plectra {

enum class ReplaceMode {
    replace,   // the target is created, or replaced when it exists
    createNew  // the target must not exist; the commit gives nameTaken when it does
};

// Starts writing the file at path. A symbolic link is followed, so the file it leads to is the
// one replaced and the link stays. Refused with accessDenied: a target that is not a regular
// file (a directory, a FIFO, a device), or one the program may not write. The handle's commit
// puts the new content in place; a handle that goes without a commit leaves no trace.
OpenResult openReplacement(FileSystem& fileSystem, const std::string& path,
                           ReplaceMode mode = ReplaceMode::replace);

}  // namespace plectra
