// An in-memory FileSystem for tests: files are byte strings kept under their exact path, with
// directories, case-sensitive names as on Linux, and failures that a test can inject (access
// denied, a full disk, no free handle, a failing read, short reads).
//
// Paths are plain strings: "name" lies in the current directory (""), "dir/name" in "dir",
// "/abs/name" in "/abs". A file can only be created in a directory that exists; the current
// directory and "/" always exist. Every write reaches the stored bytes at once, so a test can
// look at a file while it is still open, or after a failure half-way through writing it.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace plectra::testing {

class MemoryFileSystem : public FileSystem {
  public:
    MemoryFileSystem() = default;
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    // --- Setting up ---------------------------------------------------------------------
    // Creates or replaces a file; its directory is created too, with every directory above it.
    void addFile(const std::string& path, std::string_view bytes);
    // Creates a directory and every directory above it.
    void addDirectory(const std::string& path);
    void removeFile(const std::string& path);
    // A read-only file: opening it for writing gives accessDenied (also while no file of that
    // path is stored, as in a directory that cannot be written); reading still works.
    void setReadOnly(const std::string& path, bool readOnly = true);
    // Opening this exact path (for reading or writing) gives the status, whatever is stored.
    void failOpen(const std::string& path, OpenStatus status);
    // Every open beyond this many handles open at once gives noFreeHandle (nullopt: no limit).
    void limitOpenHandles(std::optional<std::size_t> limit) { handleLimit_ = limit; }
    // Writes accept this many more bytes in all, then write short (nullopt: no limit).
    void diskFullAfter(std::optional<std::size_t> bytes) { shared_->diskSpace = bytes; }
    // Reads of this path fail once its read position has reached the offset.
    void failReadAt(const std::string& path, std::size_t offset);
    // Each read hands over at most this many bytes (nullopt: as many as asked for).
    void limitReadChunk(std::optional<std::size_t> bytes) { shared_->readChunk = bytes; }

    // --- Looking at the result ----------------------------------------------------------
    bool hasFile(const std::string& path) const;
    // The stored bytes; an empty string when there is no such file.
    std::string contents(const std::string& path) const;
    // Every stored file path, sorted.
    std::vector<std::string> filePaths() const;
    std::size_t openHandles() const { return shared_->openHandles; }
    // The paths given to openForReading and openForWriting, in order, successful or not.
    const std::vector<std::string>& openedForReading() const { return openedForReading_; }
    const std::vector<std::string>& openedForWriting() const { return openedForWriting_; }
    // The size asked for by every read call, in order.
    const std::vector<std::size_t>& readRequests() const { return shared_->readRequests; }

    // --- FileSystem -----------------------------------------------------------------------
    OpenResult openForReading(const std::string& path) override;
    OpenResult openForWriting(const std::string& path) override;
    // True for a stored file, false for a directory.
    bool fileExists(const std::string& path) override;
    std::vector<std::string> listDirectory(const std::string& directory) override;
    std::string installedDataDirectory() override { return installedDataDirectory_; }
    // The directory that installedDataDirectory gives ("" at first).
    void setInstalledDataDirectory(const std::string& directory) {
        installedDataDirectory_ = directory;
    }

  private:
    class Handle;
    // What the open handles share with the file system.
    struct Shared {
        std::optional<std::size_t> diskSpace;
        std::optional<std::size_t> readChunk;
        std::size_t openHandles = 0;
        std::vector<std::size_t> readRequests;
    };

    // The status an open of the path meets before any file is looked at, or nullopt.
    std::optional<OpenStatus> injectedFailure(const std::string& path) const;
    bool directoryExists(const std::string& directory) const;

    std::map<std::string, std::shared_ptr<std::string>> files_;
    std::set<std::string> directories_;
    std::set<std::string> readOnly_;
    std::map<std::string, std::size_t> readFailures_;
    std::map<std::string, OpenStatus> openFailures_;
    std::optional<std::size_t> handleLimit_;
    // Held by the handles too, so a handle that outlives the file system stays safe to use.
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::vector<std::string> openedForReading_;
    std::vector<std::string> openedForWriting_;
    std::string installedDataDirectory_;
};

// The directory part of a path as MemoryFileSystem sees it: "" for a bare name, "/" for a name
// in the root, otherwise everything before the last "/" (trailing slashes removed).
std::string parentDirectory(const std::string& path);

}  // namespace plectra::testing
