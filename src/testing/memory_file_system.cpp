#include "testing/memory_file_system.h"

#include <algorithm>

namespace plectra::testing {

namespace {

// The key a directory is stored under: no trailing slashes, "" for the current directory.
std::string directoryKey(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    if (directory == ".") return "";
    return directory;
}

std::string lastComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string parentDirectory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return directoryKey(path.substr(0, slash));
}

// One open file: a read or write position in the shared bytes of a stored file.
class MemoryFileSystem::Handle : public FileHandle {
  public:
    Handle(std::shared_ptr<Shared> shared, std::shared_ptr<std::string> bytes,
           std::optional<std::size_t> failReadAt)
        : shared_(std::move(shared)), bytes_(std::move(bytes)), failReadAt_(failReadAt) {
        ++shared_->openHandles;
    }
    ~Handle() override { --shared_->openHandles; }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    std::optional<std::size_t> read(char* buffer, std::size_t size) override {
        shared_->readRequests.push_back(size);
        if (failReadAt_ && position_ >= *failReadAt_) return std::nullopt;
        std::size_t count = std::min(size, bytes_->size() - std::min(position_, bytes_->size()));
        if (shared_->readChunk) count = std::min(count, *shared_->readChunk);
        if (failReadAt_) count = std::min(count, *failReadAt_ - position_);
        std::copy_n(bytes_->data() + position_, count, buffer);
        position_ += count;
        return count;
    }

    std::size_t write(const char* data, std::size_t size) override {
        std::size_t count = size;
        if (shared_->diskSpace) {
            count = std::min(count, *shared_->diskSpace);
            *shared_->diskSpace -= count;
        }
        if (bytes_->size() < position_ + count) bytes_->resize(position_ + count);
        std::copy_n(data, count, bytes_->data() + position_);
        position_ += count;
        return count;
    }

  private:
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<std::string> bytes_;
    std::optional<std::size_t> failReadAt_;
    std::size_t position_ = 0;
};

void MemoryFileSystem::addFile(const std::string& path, std::string_view bytes) {
    addDirectory(parentDirectory(path));
    auto& file = files_[path];
    if (!file) file = std::make_shared<std::string>();
    file->assign(bytes);
}

void MemoryFileSystem::addDirectory(const std::string& path) {
    const std::string key = directoryKey(path);
    if (key.empty() || key == "/") return;
    directories_.insert(key);
    addDirectory(parentDirectory(key));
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

std::string MemoryFileSystem::contents(const std::string& path) const {
    const auto found = files_.find(path);
    return found == files_.end() ? std::string() : *found->second;
}

std::vector<std::string> MemoryFileSystem::filePaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : files_) paths.push_back(entry.first);
    return paths;
}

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

OpenResult MemoryFileSystem::openForReading(const std::string& path) {
    openedForReading_.push_back(path);
    if (const auto failure = injectedFailure(path)) return OpenResult{*failure, nullptr};
    const auto found = files_.find(path);
    if (found == files_.end()) return OpenResult{OpenStatus::notFound, nullptr};
    const auto failure = readFailures_.find(path);
    const std::optional<std::size_t> failReadAt =
        failure == readFailures_.end() ? std::nullopt : std::optional(failure->second);
    return OpenResult{OpenStatus::ok, std::make_unique<Handle>(shared_, found->second, failReadAt)};
}

OpenResult MemoryFileSystem::openForWriting(const std::string& path) {
    openedForWriting_.push_back(path);
    if (const auto failure = injectedFailure(path)) return OpenResult{*failure, nullptr};
    if (readOnly_.count(path) != 0) return OpenResult{OpenStatus::accessDenied, nullptr};
    auto& file = files_[path];
    if (file) {
        file->clear();  // emptied in place, as a truncation is seen by every open handle
    } else {
        file = std::make_shared<std::string>();
    }
    return OpenResult{OpenStatus::ok, std::make_unique<Handle>(shared_, file, std::nullopt)};
}

bool MemoryFileSystem::fileExists(const std::string& path) {
    return files_.count(path) != 0;
}

std::vector<std::string> MemoryFileSystem::listDirectory(const std::string& directory) {
    const std::string key = directoryKey(directory);
    std::vector<std::string> names;
    if (!directoryExists(key)) return names;
    for (const auto& entry : files_) {
        if (parentDirectory(entry.first) == key) names.push_back(lastComponent(entry.first));
    }
    for (const std::string& sub : directories_) {
        if (parentDirectory(sub) == key) names.push_back(lastComponent(sub));
    }
    return names;
}

}  // namespace plectra::testing
