// Where the help file is found. The viewer itself, showHelp, is declared with the other editor
// commands in files/file_commands.h.
#pragma once

#include <string>
#include <vector>

#include "files/file_system.h"

namespace plectra {

inline constexpr char kHelpFileName[] = "plectra.hlp";

// The directories searched for the help file, in order: the current directory (""), so that a
// user's own help file wins; then the data directory beside the program's executable
// (bin/../share/plectra), which holds the help file wherever the program was installed and in
// the build tree, laid out as the install tree.
std::vector<std::string> helpDirectories(FileSystem& fileSystem);

// The name to open for the help file: the help file's name in the first of the directories
// that holds it, looked up as the file layer looks up names (capitalised, or the one entry that
// differs only in case). When none holds it, the bare name, so that opening it reports the
// missing file in the current directory.
std::string findHelpFile(FileSystem& fileSystem, const std::vector<std::string>& directories);

}  // namespace plectra
