// The POSIX file system: reads that never wait, the steps of replacing a file whole (mkostemp,
// fsync, rename, the directory synced), links followed by hand so that a link stays a link.
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "platform/write_all.h"

namespace plectra {

namespace {

// Links followed at most, as the system itself does, before a path counts as a loop.
constexpr int kMaxLinks = 40;
// A temporary name is made from the target's name only while it stays well inside the
// system's limit of 255 bytes for a name.
constexpr std::size_t kMaxNameInTemporary = 200;

using Interruption = std::function<void()>;

// Makes a system call again after a signal interrupted it, once the program has had its say
// about the signal (which may end the program instead).
template <typename Call>
auto callThroughSignals(const Interruption& onInterrupted, Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
        if (onInterrupted) onInterrupted();
    }
}

// An open file descriptor; closed when the handle goes.
class PosixFileHandle : public FileHandle {
  public:
    PosixFileHandle(int descriptor, Interruption onInterrupted)
        : descriptor_(descriptor), onInterrupted_(std::move(onInterrupted)) {}
    ~PosixFileHandle() override {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    PosixFileHandle(const PosixFileHandle&) = delete;
    PosixFileHandle& operator=(const PosixFileHandle&) = delete;

    std::optional<std::size_t> read(char* buffer, std::size_t size) override {
        const ssize_t count =
            callThroughSignals(onInterrupted_, [&] { return ::read(descriptor_, buffer, size); });
        if (count < 0) return std::nullopt;
        return static_cast<std::size_t>(count);
    }

    // Writes until every byte is in; stops at the first real failure (a full disk, for
    // example) and tells how far it came.
    std::size_t write(const char* data, std::size_t size) override {
        return writeAll(descriptor_, data, size, [this] {
            if (onInterrupted_) onInterrupted_();
        });
    }

    OpenStatus sync() override;

    OpenStatus close() override {
        const int descriptor = std::exchange(descriptor_, -1);
        // Linux releases the descriptor even when close fails, so it is never called twice;
        // a signal that interrupted it still has its say.
        if (descriptor < 0 || ::close(descriptor) == 0) return OpenStatus::ok;
        if (errno == EINTR) {
            if (onInterrupted_) onInterrupted_();
            return OpenStatus::ok;
        }
        return errno == ENOSPC || errno == EDQUOT ? OpenStatus::diskFull : OpenStatus::otherFailure;
    }

  private:
    int descriptor_;
    Interruption onInterrupted_;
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

// A name the system can be given: not empty, and no NUL byte that would cut it short and name
// another file than the one meant.
bool usable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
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
        case EEXIST: return OpenStatus::nameTaken;
        default: return OpenStatus::otherFailure;
    }
}

OpenStatus PosixFileHandle::sync() {
    if (callThroughSignals(onInterrupted_, [&] { return ::fsync(descriptor_); }) == 0) {
        return OpenStatus::ok;
    }
    // A file that cannot be synced at all (EINVAL) is not one on a disk.
    return errno == EINVAL ? OpenStatus::ok : statusOf(errno, {});
}

// The path a symbolic link's text leads to, read from the directory the link lies in.
std::string linkTarget(const std::string& link, const std::string& text) {
    if (!text.empty() && text.front() == '/') return text;
    const std::size_t slash = link.rfind('/');
    return slash == std::string::npos ? text : link.substr(0, slash + 1) + text;
}

std::optional<std::string> readLink(const std::string& path) {
    std::string text(4096, '\0');
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The permission bits a file created now gets.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::function<void()> onInterrupted)
    : onInterrupted_(std::move(onInterrupted)) {}

OpenResult PosixFileSystem::openForReading(const std::string& path) {
    if (!usable(path)) return OpenResult{OpenStatus::otherFailure, nullptr};
    // Looked at before it is opened, so that opening a FIFO or a device has no effect at all.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return OpenResult{statusOf(errno, path), nullptr};
    if (!S_ISREG(status.st_mode)) return OpenResult{OpenStatus::accessDenied, nullptr};
    const int descriptor = callThroughSignals(onInterrupted_, [&] {
        return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    });
    if (descriptor < 0) return OpenResult{statusOf(errno, path), nullptr};
    auto handle = std::make_unique<PosixFileHandle>(descriptor, onInterrupted_);
    // The name may have been given to something else between the look and the open.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return OpenResult{OpenStatus::accessDenied, nullptr};
    }
    return OpenResult{OpenStatus::ok, std::move(handle)};
}

PathInfo PosixFileSystem::inspect(const std::string& path) {
    PathInfo info;
    if (!usable(path)) return info;
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            info.status = statusOf(errno, current);
            if (info.status == OpenStatus::notFound) {
                info.status = OpenStatus::ok;
                info.kind = PathInfo::Kind::missing;
                info.finalPath = current;
            }
            return info;
        }
        if (S_ISLNK(status.st_mode)) {
            const std::optional<std::string> text = readLink(current);
            if (!text) return info;
            current = linkTarget(current, *text);
            continue;
        }
        info.status = OpenStatus::ok;
        info.finalPath = current;
        if (S_ISREG(status.st_mode)) {
            info.kind = PathInfo::Kind::regular;
            info.writable = ::faccessat(AT_FDCWD, current.c_str(), W_OK, AT_EACCESS) == 0;
        } else {
            info.kind = S_ISDIR(status.st_mode) ? PathInfo::Kind::directory : PathInfo::Kind::other;
        }
        return info;
    }
    return info;  // a loop of links
}

TemporaryFile PosixFileSystem::createTemporaryBeside(const std::string& path) {
    TemporaryFile temporary;
    if (!usable(path)) return temporary;
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = path.substr(directory.size());
    // A hidden name with six random characters; the system makes sure that it is new.
    std::string pattern =
        directory + "." + (name.size() <= kMaxNameInTemporary ? name : "plectra") + ".XXXXXX";
    std::string created = pattern;
    const int descriptor = callThroughSignals(onInterrupted_, [&] {
        // A call that failed may have changed the pattern: each try starts from it afresh.
        created = pattern;
        return ::mkostemp(created.data(), O_CLOEXEC);
    });
    if (descriptor < 0) {
        temporary.status = statusOf(errno, path);
        if (temporary.status == OpenStatus::notFound) temporary.status = OpenStatus::pathNotFound;
        return temporary;
    }
    temporary.handle = std::make_unique<PosixFileHandle>(descriptor, onInterrupted_);
    try {
        // The replaced file keeps its owner, where the system allows it (else the file becomes
        // the user's own, as a new file would), and its permission bits.
        mode_t mode = newFileMode();
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            callThroughSignals(onInterrupted_,
                               [&] { return ::fchown(descriptor, status.st_uid, status.st_gid); });
            mode = status.st_mode & 07777;
        }
        if (callThroughSignals(onInterrupted_, [&] { return ::fchmod(descriptor, mode); }) != 0) {
            temporary.status = statusOf(errno, path);
            temporary.handle.reset();
            ::unlink(created.c_str());
            return temporary;
        }
    } catch (...) {
        // The program ends (a signal): the new file goes with it.
        temporary.handle.reset();
        ::unlink(created.c_str());
        throw;
    }
    temporary.path = created;
    temporary.status = OpenStatus::ok;
    return temporary;
}

OpenStatus PosixFileSystem::rename(const std::string& from, const std::string& to) {
    if (!usable(from) || !usable(to)) return OpenStatus::otherFailure;
    if (callThroughSignals(onInterrupted_, [&] { return ::rename(from.c_str(), to.c_str()); }) ==
        0) {
        return OpenStatus::ok;
    }
    return statusOf(errno, to);
}

OpenStatus PosixFileSystem::renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (!usable(from) || !usable(to)) return OpenStatus::otherFailure;
    if (callThroughSignals(onInterrupted_, [&] {
            return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        }) == 0) {
        return OpenStatus::ok;
    }
    if (errno != EINVAL && errno != ENOSYS) return statusOf(errno, to);
    // A file system without that rename: a second name, which cannot replace one, then the
    // first name removed.
    if (callThroughSignals(onInterrupted_, [&] { return ::link(from.c_str(), to.c_str()); }) != 0) {
        return statusOf(errno, to);
    }
    ::unlink(from.c_str());
    return OpenStatus::ok;
}

void PosixFileSystem::remove(const std::string& path) {
    if (usable(path)) ::unlink(path.c_str());
}

OpenStatus PosixFileSystem::syncDirectory(const std::string& directory) {
    if (directory.find('\0') != std::string::npos) return OpenStatus::otherFailure;
    const std::string name = directory.empty() ? "." : directory;
    const int descriptor = callThroughSignals(
        onInterrupted_, [&] { return ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (descriptor < 0) return statusOf(errno, name);
    PosixFileHandle handle(descriptor, onInterrupted_);
    return handle.sync();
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
    DIR* stream = nullptr;
    for (;;) {
        stream = ::opendir(directory.empty() ? "." : directory.c_str());
        if (stream != nullptr || errno != EINTR) break;
        if (onInterrupted_) onInterrupted_();
    }
    if (stream == nullptr) return names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    if (::closedir(stream) != 0 && errno == EINTR && onInterrupted_) onInterrupted_();
    return names;
}

bool PosixFileSystem::createDirectories(const std::string& path) {
    if (!usable(path)) return false;
    // Each directory on the way, from the top; one that exists already is passed.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
    ::mkdir(path.c_str(), 0700);
    return isDirectory(path);
}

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

std::string PosixFileSystem::stateDirectory() {
    // Only an absolute $XDG_STATE_HOME counts; a relative one is to be ignored.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/plectra";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/plectra";
    return {};
}

}  // namespace plectra
