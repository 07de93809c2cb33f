// The file system of the running system, through POSIX calls. Paths are handed to the system
// as given; relative ones lie in the current directory. No open ever waits (FIFOs and devices
// are refused before a byte is read), and a call that a signal interrupts asks the program
// whether the signal ends it before the call is made again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace plectra {

class PosixFileSystem : public FileSystem {
  public:
    // onInterrupted runs when a signal has interrupted a call: it ends the program (by
    // throwing) when the signal is one that ends it, and returns otherwise.
    explicit PosixFileSystem(std::function<void()> onInterrupted = {});

    OpenResult openForReading(const std::string& path) override;
    PathInfo inspect(const std::string& path) override;
    TemporaryFile createTemporaryBeside(const std::string& path) override;
    OpenStatus rename(const std::string& from, const std::string& to) override;
    OpenStatus renameWithoutReplacing(const std::string& from, const std::string& to) override;
    void remove(const std::string& path) override;
    OpenStatus syncDirectory(const std::string& directory) override;
    // True when an entry of that name exists (a link counts, even one that leads nowhere).
    bool fileExists(const std::string& path) override;
    std::vector<std::string> listDirectory(const std::string& directory) override;
    bool createDirectories(const std::string& path) override;
    std::string installedDataDirectory() override;
    std::string stateDirectory() override;

  private:
    std::function<void()> onInterrupted_;
};

}  // namespace plectra
