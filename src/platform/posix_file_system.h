// The file system of the running system, through POSIX calls. Paths are handed to the system
// as given; relative ones lie in the current directory.
#pragma once

#include <string>
#include <vector>

#include "files/file_system.h"

namespace plectra {

class PosixFileSystem : public FileSystem {
  public:
    OpenResult openForReading(const std::string& path) override;
    OpenResult openForWriting(const std::string& path) override;
    // True when an entry of that name exists (a link counts, even one that leads nowhere).
    bool fileExists(const std::string& path) override;
    std::vector<std::string> listDirectory(const std::string& directory) override;
    std::string installedDataDirectory() override;
};

}  // namespace plectra
