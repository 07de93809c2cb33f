// An in-memory FileSystem for tests: files are byte strings kept under their exact path, with
// directories, case-sensitive names as on Linux, symbolic links and special files (a FIFO or a
// device: a name that is no regular file), and failures that a test can inject (access denied,
// a full disk, no free handle, a failing read, short reads, a failing step of a replacement).
//
// Paths are plain strings: "name" lies in the current directory (""), "dir/name" in "dir",
// "/abs/name" in "/abs". A file can only be created in a directory that exists; the current
// directory and "/" always exist. Every write reaches the stored bytes of the file written at
// once, so a test can look at a new file while it is still being written.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace plectra::testing {

// The steps of writing a file whole, as a test can make one of them fail.
enum class FileStep { create, write, sync, close, rename, syncDirectory };

class MemoryFileSystem : public FileSystem {
  public:
    // An empty file system: only the current directory and "/".
    MemoryFileSystem() = default;
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    // --- Setting up ---------------------------------------------------------------------
    // Creates or replaces a file; its directory is created too, with every directory above it.
    void addFile(const std::string& path, std::string_view bytes);
    // Creates a directory and every directory above it.
    void addDirectory(const std::string& path);
    // A name that is no regular file (a FIFO, a device): it exists, but holds nothing to read
    // and cannot be replaced.
    void addSpecialFile(const std::string& path);
    // A symbolic link: the path leads to the target (relative to the link's directory).
    void addLink(const std::string& path, const std::string& target);
    // Removes a file; a missing one is passed over.
    void removeFile(const std::string& path);
    // A read-only file: opening it for writing gives accessDenied (also while no file of that
    // path is stored, as in a directory that cannot be written); reading still works.
    void setReadOnly(const std::string& path, bool readOnly = true);
    // Opening this exact path (for reading, or creating a file to replace it) gives the
    // status, whatever is stored.
    void failOpen(const std::string& path, OpenStatus status);
    // Every open beyond this many handles open at once gives noFreeHandle (nullopt: no limit).
    void limitOpenHandles(std::optional<std::size_t> limit) { handleLimit_ = limit; }
    // Writes accept this many more bytes in all, then write short (nullopt: no limit).
    void diskFullAfter(std::optional<std::size_t> bytes) { shared_->diskSpace = bytes; }
    // Reads of this path fail once its read position has reached the offset.
    void failReadAt(const std::string& path, std::size_t offset);
    // Each read hands over at most this many bytes (nullopt: as many as asked for).
    void limitReadChunk(std::optional<std::size_t> bytes) { shared_->readChunk = bytes; }
    // The next time the step is taken it fails with the status (a write writes nothing).
    void failNext(FileStep step, OpenStatus status) { shared_->stepFailures[step] = status; }
    // Called with the path at every open for reading and every file created, before anything
    // else: a test's fault hook, which may throw.
    void onOpen(std::function<void(const std::string&)> hook) { openHook_ = std::move(hook); }
    void setStateDirectory(const std::string& directory) { stateDirectory_ = directory; }
    // createDirectories makes nothing and fails.
    void refuseNewDirectories() { refuseNewDirectories_ = true; }

    // --- Looking at the result ----------------------------------------------------------
    bool hasFile(const std::string& path) const;
    bool hasDirectory(const std::string& path) const;
    // The stored bytes; an empty string when there is no such file.
    std::string contents(const std::string& path) const;
    // Every stored file path, sorted (links and special files are not listed).
    std::vector<std::string> filePaths() const;
    // How many handles are open now.
    std::size_t openHandles() const { return shared_->openHandles; }
    // The paths given to openForReading, and to inspect (the first step of writing a file), in
    // order, successful or not.
    const std::vector<std::string>& openedForReading() const { return openedForReading_; }
    const std::vector<std::string>& openedForWriting() const { return openedForWriting_; }
    // The size asked for by every read call, in order.
    const std::vector<std::size_t>& readRequests() const { return shared_->readRequests; }
    // The steps of writing taken, in order: "create P", "write P", "sync P", "close P",
    // "rename P Q", "syncDirectory D", "remove P" ("" is the current directory).
    const std::vector<std::string>& steps() const { return shared_->steps; }

    // --- FileSystem -----------------------------------------------------------------------
    // Opens a stored file for reading, after the failures set up for the path.
    OpenResult openForReading(const std::string& path) override;
    // The steps of writing, as file_system.h gives them, on the stored files.
    PathInfo inspect(const std::string& path) override;
    TemporaryFile createTemporaryBeside(const std::string& path) override;
    OpenStatus rename(const std::string& from, const std::string& to) override;
    OpenStatus renameWithoutReplacing(const std::string& from, const std::string& to) override;
    void remove(const std::string& path) override;
    OpenStatus syncDirectory(const std::string& directory) override;
    // True for a stored file, a link or a special file; false for a directory.
    bool fileExists(const std::string& path) override;
    // The names of the files and directories stored directly in the directory.
    std::vector<std::string> listDirectory(const std::string& directory) override;
    bool createDirectories(const std::string& path) override;
    std::string installedDataDirectory() override { return installedDataDirectory_; }
    std::string stateDirectory() override { return stateDirectory_; }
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
        std::map<FileStep, OpenStatus> stepFailures;
        std::vector<std::string> steps;
        // The status of the step when a failure was injected for it (taken back), else ok.
        OpenStatus take(FileStep step);
    };

    // The status an open of the path meets before any file is looked at, or nullopt.
    std::optional<OpenStatus> injectedFailure(const std::string& path) const;
    // True for a directory that is stored, the current directory and "/".
    bool directoryExists(const std::string& directory) const;
    // The path with its links followed; nullopt for a loop.
    std::optional<std::string> followLinks(const std::string& path) const;

    std::map<std::string, std::shared_ptr<std::string>> files_;
    std::set<std::string> directories_;
    std::set<std::string> specialFiles_;
    std::map<std::string, std::string> links_;
    std::set<std::string> readOnly_;
    std::map<std::string, std::size_t> readFailures_;
    std::map<std::string, OpenStatus> openFailures_;
    std::optional<std::size_t> handleLimit_;
    // Held by the handles too, so a handle that outlives the file system stays safe to use.
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::vector<std::string> openedForReading_;
    std::vector<std::string> openedForWriting_;
    std::function<void(const std::string&)> openHook_;
    std::string installedDataDirectory_;
    std::string stateDirectory_;
    bool refuseNewDirectories_ = false;
    int temporaryCount_ = 0;
};

// The directory part of a path as MemoryFileSystem sees it: "" for a bare name, "/" for a name
// in the root, otherwise everything before the last "/" (trailing slashes removed).
std::string parentDirectory(const std::string& path);

}  // namespace plectra::testing
