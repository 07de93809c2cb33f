// The name rule: which typed names the file layer takes, and the path the file system is given
// for one. Names are cut to 255 bytes; the last component is capitalised, so files made here
// have capital names, and a file made by another program under another case is still found.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace plectra {

// The longest name the file layer takes whole; a longer one is cut to this length.
inline constexpr std::size_t kMaxNameLength = 255;

// The name cut to its first 255 bytes, or nullopt when the file layer refuses it (error 64):
// empty, or holding a "*" or "?" (patterns) or a NUL byte (a key without a character, at which
// the system would cut the name and open another file).
std::optional<std::string> usableName(std::string_view name);

// The path the file system is given for a typed name: the last component capitalised (a to z),
// directories as typed; an existing entry that differs only in case is used instead, when it is
// the only one, so no second file differing only in case is ever created.
std::string resolveFileName(FileSystem& fileSystem, std::string_view name);

}  // namespace plectra
