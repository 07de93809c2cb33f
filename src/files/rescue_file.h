// The rescue file: where the tune goes when the program ends without the user's choice while it
// holds notes that no tune file holds. The first free name of RESCUE.TUN, RESCUE1.TUN,
// RESCUE2.TUN, ... in the current directory, else in the user's state directory; an existing
// file (or FIFO, device, link) of such a name is never touched. The file is a tune file, so it
// loads with the menu's 2 under the name the notice gives.
#pragma once

#include <optional>
#include <string>

#include "files/file_system.h"
#include "tune/tune_content.h"

namespace plectra {

// Names tried in each directory: RESCUE.TUN, then RESCUE1.TUN up to this number.
inline constexpr int kMaxRescueNumber = 999;

// Writes the content as a new rescue file; gives its path, or nullopt when no place took it.
// Never throws.
std::optional<std::string> writeRescueFile(FileSystem& fileSystem, const TuneContent& content);

// The one line that tells where the tune was rescued and how to load it (ends with a newline).
std::string rescueNotice(const std::string& path);

}  // namespace plectra
