// The in-memory file system: stored bytes under exact paths, directories, and the failures a
// test sets up.
#include "testing/memory_file_system.h"

#include <algorithm>

namespace plectra::testing {

namespace {

// The key a directory is stored under: no trailing slashes, "" for the current directory.
std::string directoryKey(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    // "." and "" both mean the current directory, so one key serves for both; "dir//" becomes
    // "dir", while "/" keeps its only character.
    if (directory == ".") return "";
    return directory;
}

// The name after the last "/".
std::string lastComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The most links followed for one path: a chain of 40 still resolves, and one of 41 counts as a
// loop.
constexpr int kMaxLinks = 40;

}  // namespace

std::string parentDirectory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    // Cutting "/name" at its slash would leave "", the current directory, so the root is given by
    // name.
    if (slash == 0) return "/";
    return directoryKey(path.substr(0, slash));
}

// A failure is erased before it is returned, so it strikes once: the next time the step is taken
// it succeeds, and a retry can be tested.
OpenStatus MemoryFileSystem::Shared::take(FileStep step) {
    const auto failure = stepFailures.find(step);
    if (failure == stepFailures.end()) return OpenStatus::ok;
    const OpenStatus status = failure->second;
    stepFailures.erase(failure);
    return status;
}

// One open file: a read or write position in the shared bytes of a stored file.
class MemoryFileSystem::Handle : public FileHandle {
  public:
    Handle(std::shared_ptr<Shared> shared, std::shared_ptr<std::string> bytes,
           std::optional<std::size_t> failReadAt, std::string path)
        : shared_(std::move(shared)),
          bytes_(std::move(bytes)),
          failReadAt_(failReadAt),
          path_(std::move(path)) {
        ++shared_->openHandles;
    }
    // A handle dropped without close() still gives its place back, but no "close" step is recorded
    // for it.
    ~Handle() override { release(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    std::optional<std::size_t> read(char* buffer, std::size_t size) override {
        shared_->readRequests.push_back(size);
        // With an offset of 5, a first read of 8 bytes gets at most 5 of them (cut below), and the
        // next one, at position 5, fails.
        if (failReadAt_ && position_ >= *failReadAt_) return std::nullopt;
        // The inner min keeps the unsigned subtraction from wrapping when addFile has shortened
        // the stored bytes below the position; the count is then 0.
        std::size_t count = std::min(size, bytes_->size() - std::min(position_, bytes_->size()));
        if (shared_->readChunk) count = std::min(count, *shared_->readChunk);
        // Cannot wrap, since a position at or past the offset has already returned above.
        if (failReadAt_) count = std::min(count, *failReadAt_ - position_);
        std::copy_n(bytes_->data() + position_, count, buffer);
        position_ += count;
        return count;
    }

    std::size_t write(const char* data, std::size_t size) override {
        // The step is recorded before it can fail, so steps() shows failed attempts too.
        shared_->steps.push_back("write " + path_);
        if (shared_->take(FileStep::write) != OpenStatus::ok) return 0;
        std::size_t count = size;
        // The space is shared by every handle: with 10 bytes left, two writes of 8 accept 8 and
        // then 2, and later ones accept 0.
        if (shared_->diskSpace) {
            count = std::min(count, *shared_->diskSpace);
            *shared_->diskSpace -= count;
        }
        // The string grows when the write passes its end and is never cut, so bytes beyond the
        // write stay as they were.
        if (bytes_->size() < position_ + count) bytes_->resize(position_ + count);
        std::copy_n(data, count, bytes_->data() + position_);
        position_ += count;
        return count;
    }

    OpenStatus sync() override {
        shared_->steps.push_back("sync " + path_);
        return shared_->take(FileStep::sync);
    }

    OpenStatus close() override {
        shared_->steps.push_back("close " + path_);
        // The handle is released before the injected failure is looked up, so a close that fails
        // still lowers the count of open handles.
        release();
        return shared_->take(FileStep::close);
    }

  private:
    void release() {
        // close() and the destructor both come here; open_ keeps one handle from being counted
        // down twice.
        if (open_) --shared_->openHandles;
        open_ = false;
    }

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<std::string> bytes_;
    std::optional<std::size_t> failReadAt_;
    std::string path_;
    std::size_t position_ = 0;
    bool open_ = true;
};

void MemoryFileSystem::addFile(const std::string& path, std::string_view bytes) {
    addDirectory(parentDirectory(path));
    // A new path gets a null pointer from the map, filled in on the next line. For a stored path
    // the existing string is overwritten in place, so handles already open on it see the new
    // bytes, unlike after rename.
    auto& file = files_[path];
    if (!file) file = std::make_shared<std::string>();
    file->assign(bytes);
}

void MemoryFileSystem::addDirectory(const std::string& path) {
    const std::string key = directoryKey(path);
    // Ends the recursion, as the parent of "/" is "/" again. These two are never stored, and
    // directoryExists accepts them without a lookup.
    if (key.empty() || key == "/") return;
    directories_.insert(key);
    addDirectory(parentDirectory(key));
}

void MemoryFileSystem::addSpecialFile(const std::string& path) {
    addDirectory(parentDirectory(path));
    specialFiles_.insert(path);
}

void MemoryFileSystem::addLink(const std::string& path, const std::string& target) {
    addDirectory(parentDirectory(path));
    links_[path] = target;
}

void MemoryFileSystem::removeFile(const std::string& path) {
    files_.erase(path);
}

void MemoryFileSystem::setReadOnly(const std::string& path, bool readOnly) {
    if (readOnly) {
        readOnly_.insert(path);
    } else {
        readOnly_.erase(path);
    }
}

void MemoryFileSystem::failOpen(const std::string& path, OpenStatus status) {
    openFailures_[path] = status;
}

void MemoryFileSystem::failReadAt(const std::string& path, std::size_t offset) {
    readFailures_[path] = offset;
}

bool MemoryFileSystem::hasFile(const std::string& path) const {
    return files_.count(path) != 0;
}

bool MemoryFileSystem::hasDirectory(const std::string& path) const {
    return directories_.count(directoryKey(path)) != 0;
}

std::string MemoryFileSystem::contents(const std::string& path) const {
    const auto found = files_.find(path);
    return found == files_.end() ? std::string() : *found->second;
}

std::vector<std::string> MemoryFileSystem::filePaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : files_) paths.push_back(entry.first);
    return paths;
}

// The order decides which status wins when several apply: one set by failOpen comes before the
// handle limit, and that before the state of the directories. Unlike the step failures, these are
// not used up and meet every later open as well.
std::optional<OpenStatus> MemoryFileSystem::injectedFailure(const std::string& path) const {
    const auto failure = openFailures_.find(path);
    if (failure != openFailures_.end()) return failure->second;
    if (handleLimit_ && shared_->openHandles >= *handleLimit_) return OpenStatus::noFreeHandle;
    // A directory that is missing, or a file where a directory should be.
    const std::string parent = parentDirectory(path);
    if (!directoryExists(parent)) return OpenStatus::pathNotFound;
    if (directories_.count(directoryKey(path)) != 0) return OpenStatus::accessDenied;
    return std::nullopt;
}

bool MemoryFileSystem::directoryExists(const std::string& directory) const {
    const std::string key = directoryKey(directory);
    return key.empty() || key == "/" || directories_.count(key) != 0;
}

// Just the whole path is looked up as a link, so a link standing for a directory within the path
// is not followed. A path that is no link comes back unchanged, whether or not a file is stored
// there.
std::optional<std::string> MemoryFileSystem::followLinks(const std::string& path) const {
    std::string current = path;
    for (int count = 0; count <= kMaxLinks; ++count) {
        const auto link = links_.find(current);
        if (link == links_.end()) return current;
        const std::string& target = link->second;
        const std::string directory = parentDirectory(current);
        // A link "a/x" to "y" leads to "a/y"; an absolute target, or a link in the current
        // directory, gives the target as it stands.
        current = target.front() == '/' || directory.empty() ? target : directory + "/" + target;
    }
    return std::nullopt;
}

OpenResult MemoryFileSystem::openForReading(const std::string& path) {
    // Recorded ahead of the hook, so the path is listed even when the hook throws.
    openedForReading_.push_back(path);
    if (openHook_) openHook_(path);
    const std::optional<std::string> target = followLinks(path);
    if (!target) return OpenResult{OpenStatus::otherFailure, nullptr};
    if (const auto failure = injectedFailure(*target)) return OpenResult{*failure, nullptr};
    if (specialFiles_.count(*target) != 0) return OpenResult{OpenStatus::accessDenied, nullptr};
    const auto found = files_.find(*target);
    if (found == files_.end()) return OpenResult{OpenStatus::notFound, nullptr};
    // The offset is handed over at opening; a later failReadAt does not reach handles already
    // open.
    const auto failure = readFailures_.find(*target);
    const std::optional<std::size_t> failReadAt =
        failure == readFailures_.end() ? std::nullopt : std::optional(failure->second);
    return OpenResult{OpenStatus::ok,
                      std::make_unique<Handle>(shared_, found->second, failReadAt, *target)};
}

PathInfo MemoryFileSystem::inspect(const std::string& path) {
    openedForWriting_.push_back(path);
    PathInfo info;
    const std::optional<std::string> target = followLinks(path);
    if (!target) return info;
    info.finalPath = *target;
    if (!directoryExists(parentDirectory(*target))) {
        info.status = OpenStatus::pathNotFound;
        return info;
    }
    // A name with nothing stored under it is also ok: kind and writable then keep their defaults.
    info.status = OpenStatus::ok;
    if (directories_.count(directoryKey(*target)) != 0) {
        info.kind = PathInfo::Kind::directory;
    } else if (specialFiles_.count(*target) != 0) {
        info.kind = PathInfo::Kind::other;
    } else if (files_.count(*target) != 0) {
        info.kind = PathInfo::Kind::regular;
        info.writable = readOnly_.count(*target) == 0;
    }
    return info;
}

TemporaryFile MemoryFileSystem::createTemporaryBeside(const std::string& path) {
    if (openHook_) openHook_(path);
    TemporaryFile temporary;
    if (const auto failure = injectedFailure(path)) {
        temporary.status = *failure;
        return temporary;
    }
    // Covers a read-only path with no file yet. For a stored read-only file, inspect reports
    // writable as false and creation here goes on.
    if (readOnly_.count(path) != 0 && files_.count(path) == 0) {
        temporary.status = OpenStatus::accessDenied;
        return temporary;
    }
    // Taken after the other checks, so an open that fails for another reason leaves the injected
    // failure waiting.
    if (const OpenStatus failure = shared_->take(FileStep::create); failure != OpenStatus::ok) {
        temporary.status = failure;
        return temporary;
    }
    const std::string directory = parentDirectory(path);
    const std::string prefix = directory.empty() ? "" : directory == "/" ? "/" : directory + "/";
    do {
        // For "dir/song" the first name is "dir/.song.1". The counter runs on across all paths,
        // and a name already stored is passed over.
        temporary.path =
            prefix + "." + lastComponent(path) + "." + std::to_string(++temporaryCount_);
    } while (files_.count(temporary.path) != 0);
    auto bytes = std::make_shared<std::string>();
    // Stored empty at once, so the file is visible before its first write and stays until it is
    // renamed or removed.
    files_[temporary.path] = bytes;
    shared_->steps.push_back("create " + temporary.path);
    temporary.handle = std::make_unique<Handle>(shared_, bytes, std::nullopt, temporary.path);
    temporary.status = OpenStatus::ok;
    return temporary;
}

OpenStatus MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    shared_->steps.push_back("rename " + from + " " + to);
    if (const OpenStatus failure = shared_->take(FileStep::rename); failure != OpenStatus::ok) {
        return failure;
    }
    const auto found = files_.find(from);
    if (found == files_.end()) return OpenStatus::notFound;
    if (!directoryExists(parentDirectory(to))) return OpenStatus::pathNotFound;
    if (directories_.count(directoryKey(to)) != 0) return OpenStatus::accessDenied;
    // Handles open on the replaced file keep its old bytes, as they do on a real disk.
    std::shared_ptr<std::string> bytes = found->second;
    // The pointer was copied first because erasing ends the entry. Erasing before storing also
    // lets a rename onto the same name keep its file.
    files_.erase(found);
    specialFiles_.erase(to);
    files_[to] = std::move(bytes);
    return OpenStatus::ok;
}

OpenStatus MemoryFileSystem::renameWithoutReplacing(const std::string& from,
                                                    const std::string& to) {
    // A taken name is recorded as a rename step but leaves an injected rename failure unused.
    if (fileExists(to) || directories_.count(directoryKey(to)) != 0) {
        shared_->steps.push_back("rename " + from + " " + to);
        return OpenStatus::nameTaken;
    }
    return rename(from, to);
}

void MemoryFileSystem::remove(const std::string& path) {
    shared_->steps.push_back("remove " + path);
    files_.erase(path);
}

OpenStatus MemoryFileSystem::syncDirectory(const std::string& directory) {
    shared_->steps.push_back("syncDirectory " + directory);
    return shared_->take(FileStep::syncDirectory);
}

bool MemoryFileSystem::fileExists(const std::string& path) {
    return files_.count(path) != 0 || specialFiles_.count(path) != 0 || links_.count(path) != 0;
}

// Direct children alone are listed: "a/b/c" does not appear under "a". Files come first, then
// special files, links and directories, each group sorted by path; a missing directory gives an
// empty list, like an empty one.
std::vector<std::string> MemoryFileSystem::listDirectory(const std::string& directory) {
    const std::string key = directoryKey(directory);
    std::vector<std::string> names;
    if (!directoryExists(key)) return names;
    for (const auto& entry : files_) {
        if (parentDirectory(entry.first) == key) names.push_back(lastComponent(entry.first));
    }
    for (const std::string& special : specialFiles_) {
        if (parentDirectory(special) == key) names.push_back(lastComponent(special));
    }
    for (const auto& link : links_) {
        if (parentDirectory(link.first) == key) names.push_back(lastComponent(link.first));
    }
    for (const std::string& sub : directories_) {
        if (parentDirectory(sub) == key) names.push_back(lastComponent(sub));
    }
    return names;
}

bool MemoryFileSystem::createDirectories(const std::string& path) {
    if (!refuseNewDirectories_) addDirectory(path);
    // Asks for the result rather than the act, so a directory that already exists gives true even
    // when new ones are refused.
    return directoryExists(path);
}

}  // namespace plectra::testing
