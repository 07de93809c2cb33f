#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace plectra {

namespace {

// An open file descriptor; closed when the handle goes.
class PosixFileHandle : public FileHandle {
  public:
    explicit PosixFileHandle(int descriptor) : descriptor_(descriptor) {}
    ~PosixFileHandle() override { ::close(descriptor_); }
    PosixFileHandle(const PosixFileHandle&) = delete;
    PosixFileHandle& operator=(const PosixFileHandle&) = delete;

    std::optional<std::size_t> read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t count = ::read(descriptor_, buffer, size);
            if (count >= 0) return static_cast<std::size_t>(count);
            if (errno != EINTR) return std::nullopt;
        }
    }

    // Writes until every byte is in, retrying interrupted and partial writes; stops at the
    // first real failure (a full disk, for example) and tells how far it came.
    std::size_t write(const char* data, std::size_t size) override {
        std::size_t written = 0;
        while (written < size) {
            const ssize_t count = ::write(descriptor_, data + written, size - written);
            if (count > 0) {
                written += static_cast<std::size_t>(count);
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        return written;
    }

  private:
    int descriptor_;
};

// The directory a path lies in, as the system should be asked about it.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

OpenStatus statusOf(int error, const std::string& path) {
    switch (error) {
        case ENOENT:
            // The file, or a directory on the way to it, is missing: the parent tells which.
            return isDirectory(parentOf(path)) ? OpenStatus::notFound : OpenStatus::pathNotFound;
        case ENOTDIR: return OpenStatus::pathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY: return OpenStatus::accessDenied;
        case EMFILE:
        case ENFILE: return OpenStatus::noFreeHandle;
        case ENOSPC:
        case EDQUOT: return OpenStatus::diskFull;
        default: return OpenStatus::otherFailure;
    }
}

OpenResult openWith(const std::string& path, int flags) {
    // A NUL byte would cut the name short and open another file than the one named.
    if (path.empty() || path.find('\0') != std::string::npos) {
        return OpenResult{OpenStatus::otherFailure, nullptr};
    }
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return OpenResult{statusOf(errno, path), nullptr};
    auto handle = std::make_unique<PosixFileHandle>(descriptor);
    // A directory opens for reading but holds no bytes to read: refused as writing one is.
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        return OpenResult{OpenStatus::accessDenied, nullptr};
    }
    return OpenResult{OpenStatus::ok, std::move(handle)};
}

}  // namespace

OpenResult PosixFileSystem::openForReading(const std::string& path) {
    return openWith(path, O_RDONLY);
}

OpenResult PosixFileSystem::openForWriting(const std::string& path) {
    OpenResult result = openWith(path, O_WRONLY | O_CREAT | O_TRUNC);
    // Creating cannot miss the file itself; a missing entry is a missing way to it.
    if (result.status == OpenStatus::notFound) result.status = OpenStatus::pathNotFound;
    return result;
}

bool PosixFileSystem::fileExists(const std::string& path) {
    if (path.find('\0') != std::string::npos) return false;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return !S_ISDIR(status.st_mode);
    // A link that leads nowhere still takes the name.
    return ::lstat(path.c_str(), &status) == 0;
}

std::vector<std::string> PosixFileSystem::listDirectory(const std::string& directory) {
    std::vector<std::string> names;
    if (directory.find('\0') != std::string::npos) return names;
    DIR* stream = ::opendir(directory.empty() ? "." : directory.c_str());
    if (stream == nullptr) return names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

}  // namespace plectra

namespace plectra {

std::string PosixFileSystem::installedDataDirectory() {
    // The executable's own path, as the kernel knows it: <prefix>/bin/plectra.
    std::string executable(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", executable.data(), executable.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= executable.size()) return {};
    executable.resize(static_cast<std::size_t>(length));
    const std::size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return {};
    return executable.substr(0, slash) + "/../share/plectra";
}

}  // namespace plectra
