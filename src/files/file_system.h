// What the file layer needs from the system: open named files, read and write bytes, list a
// directory. The real adapter is POSIX; tests use an in-memory one.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plectra {

enum class OpenStatus {
    ok,
    notFound,
    pathNotFound,
    accessDenied,
    noFreeHandle,
    diskFull,  // no room for a new file (no free space or no free entry)
    otherFailure
};

class FileHandle {
  public:
    virtual ~FileHandle() = default;
    // Reads up to size bytes; gives the count read, 0 at the end of the file, nullopt on a
    // read failure.
    virtual std::optional<std::size_t> read(char* buffer, std::size_t size) = 0;
    // Writes the bytes; gives how many reached the file (fewer means the disk is full).
    virtual std::size_t write(const char* data, std::size_t size) = 0;
};

struct OpenResult {
    OpenStatus status = OpenStatus::otherFailure;
    std::unique_ptr<FileHandle> handle;  // set when status is ok
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual OpenResult openForReading(const std::string& path) = 0;
    // Creates the file, or empties an existing one.
    virtual OpenResult openForWriting(const std::string& path) = 0;
    // True when a file (anything but a directory) stands under the path.
    virtual bool fileExists(const std::string& path) = 0;
    // The names of the entries of a directory ("" is the current directory); empty when it
    // cannot be read.
    virtual std::vector<std::string> listDirectory(const std::string& directory) = 0;
    // The program's data directory as installed beside its executable (<prefix>/share/plectra
    // for <prefix>/bin/plectra), or "" when it cannot be told.
    virtual std::string installedDataDirectory() { return {}; }
};

}  // namespace plectra
