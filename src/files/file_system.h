// What the file layer needs from the system: open named files for reading, look at what stands
// under a name, the steps of replacing a file whole (a new file beside it, synced, renamed over
// it), and list a directory. The real adapter is POSIX; tests use an in-memory one.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plectra {

// How an open ended; the file layer turns each failure into its error number.
enum class OpenStatus {
    ok,
    notFound,
    pathNotFound,
    accessDenied,
    noFreeHandle,
    diskFull,   // no room for a new file (no free space or no free entry)
    nameTaken,  // a name that must be new is already taken
    otherFailure
};

// One open file.
class FileHandle {
  public:
    virtual ~FileHandle() = default;
    // Reads up to size bytes; gives the count read, 0 at the end of the file, nullopt on a
    // read failure.
    virtual std::optional<std::size_t> read(char* buffer, std::size_t size) = 0;
    // Writes the bytes; gives how many reached the file (fewer means the disk is full).
    virtual std::size_t write(const char* data, std::size_t size) = 0;
    // Makes every byte written so far reach the disk.
    virtual OpenStatus sync() { return OpenStatus::ok; }
    // Closes the file; a failure of a write the system had put off can still show here.
    virtual OpenStatus close() { return OpenStatus::ok; }
    // Writing through a replacement: makes the bytes written the whole content of the file
    // named at the open. A handle that goes without a commit leaves that file as it was.
    virtual OpenStatus commit() { return OpenStatus::ok; }
};

// What an open gives: a status, and the open file when it is ok.
struct OpenResult {
    OpenStatus status = OpenStatus::otherFailure;
    std::unique_ptr<FileHandle> handle;  // set when status is ok
};

// What stands under a path, symbolic links followed to the name they finally lead to.
struct PathInfo {
    enum class Kind { missing, regular, directory, other };
    // ok, or why the path could not be looked at (pathNotFound: a directory on the way is
    // missing; accessDenied; otherFailure, for a loop of links).
    OpenStatus status = OpenStatus::otherFailure;
    Kind kind = Kind::missing;
    // A regular file that the program may write.
    bool writable = false;
    // The name the path finally leads to: the path itself unless it is a symbolic link.
    std::string finalPath;
};

// A new, empty file made for writing, and the name it got.
struct TemporaryFile {
    OpenStatus status = OpenStatus::otherFailure;
    std::unique_ptr<FileHandle> handle;  // set when status is ok
    std::string path;
};

// The files and directories the program can reach.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Opens a regular file for reading. Anything else (a directory, a FIFO, a device) is
    // refused with accessDenied before a byte is read; the open never waits.
    virtual OpenResult openForReading(const std::string& path) = 0;
    // The steps of writing a file (see files/file_replacement.h). A file system that only
    // reads (one file's bytes already in memory, for example) keeps the refusals given here.
    virtual PathInfo inspect(const std::string& /*path*/) { return {}; }
    // Creates an empty file under a name of its own in the directory of the path (a name that
    // no file there has and that no later call gives again), with the permission bits of the
    // regular file at the path when there is one, else those a new file gets.
    virtual TemporaryFile createTemporaryBeside(const std::string& /*path*/) { return {}; }
    // Gives the file `from` the name `to`, replacing whatever file had it, in one step.
    virtual OpenStatus rename(const std::string& /*from*/, const std::string& /*to*/) {
        return OpenStatus::otherFailure;
    }
    // The same, but when `to` is taken nothing changes and the status is nameTaken.
    virtual OpenStatus renameWithoutReplacing(const std::string& /*from*/,
                                              const std::string& /*to*/) {
        return OpenStatus::otherFailure;
    }
    virtual void remove(const std::string& /*path*/) {}
    // Makes the directory's entries (a rename in it) reach the disk.
    virtual OpenStatus syncDirectory(const std::string& /*directory*/) {
        return OpenStatus::otherFailure;
    }
    // True when a file (anything but a directory) stands under the path.
    virtual bool fileExists(const std::string& path) = 0;
    // The names of the entries of a directory ("" is the current directory); empty when it
    // cannot be read.
    virtual std::vector<std::string> listDirectory(const std::string& directory) = 0;
    // Creates the directory and those above it that are missing; true when it exists after.
    virtual bool createDirectories(const std::string& /*path*/) { return false; }
    // The program's data directory as installed beside its executable (<prefix>/share/plectra
    // for <prefix>/bin/plectra), or "" when it cannot be told.
    virtual std::string installedDataDirectory() { return {}; }
    // The user's directory for the program's state ($XDG_STATE_HOME/plectra, by default
    // ~/.local/state/plectra), which may not exist yet; "" when it cannot be told.
    virtual std::string stateDirectory() { return {}; }
};

// The directory a path lies in, as a path to give the file system: "" for a bare name.
std::string directoryOf(const std::string& path);

}  // namespace plectra
