// The replacement of a file whole: a new file beside the target, written, synced and closed,
// then renamed over the target, then the directory synced.
#include "files/file_replacement.h"

#include <utility>

namespace plectra {

namespace {

// The bytes are handed to the new file in pieces of about this size, so that a file takes few
// system calls however many items it is written in.
constexpr std::size_t kPieceSize = 64 * 1024;

class Replacement : public FileHandle {
  public:
    Replacement(FileSystem& fileSystem, std::string target, TemporaryFile temporary,
                ReplaceMode mode)
        : fileSystem_(fileSystem),
          target_(std::move(target)),
          temporaryPath_(std::move(temporary.path)),
          out_(std::move(temporary.handle)),
          mode_(mode) {}
    ~Replacement() override { discard(); }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    std::optional<std::size_t> read(char*, std::size_t) override { return std::nullopt; }

    // Takes the bytes; gives 0 once a piece could not be written whole (the disk is full).
    std::size_t write(const char* data, std::size_t size) override {
        if (failed_ || !out_) return 0;
        pending_.append(data, size);
        if (pending_.size() >= kPieceSize && !writePending()) {
            failed_ = true;
            return 0;
        }
        return size;
    }

    OpenStatus commit() override {
        if (!out_) return OpenStatus::otherFailure;
        OpenStatus status = failed_ || !writePending() ? OpenStatus::diskFull : out_->sync();
        const OpenStatus closed = out_->close();
        out_.reset();
        if (status == OpenStatus::ok) status = closed;
        if (status == OpenStatus::ok) {
            status = mode_ == ReplaceMode::replace
                         ? fileSystem_.rename(temporaryPath_, target_)
                         : fileSystem_.renameWithoutReplacing(temporaryPath_, target_);
        }
        if (status != OpenStatus::ok) {
            discard();
            return status;
        }
        temporaryPath_.clear();
        // The target holds the new bytes now. A directory that cannot be synced leaves the new
        // name to the system's own time; the file under it is the old one or the new one
        // whole, whichever the disk keeps, so it is no failure of the write.
        fileSystem_.syncDirectory(directoryOf(target_));
        return OpenStatus::ok;
    }

  private:
    bool writePending() {
        const std::size_t written = out_->write(pending_.data(), pending_.size());
        const bool whole = written == pending_.size();
        pending_.clear();
        return whole;
    }

    // Closes and removes the new file, leaving the target as it was.
    void discard() {
        out_.reset();
        if (!temporaryPath_.empty()) fileSystem_.remove(temporaryPath_);
        temporaryPath_.clear();
    }

    FileSystem& fileSystem_;
    std::string target_;
    std::string temporaryPath_;
    std::unique_ptr<FileHandle> out_;
    ReplaceMode mode_;
    std::string pending_;
    bool failed_ = false;
};

}  // namespace

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

OpenResult openReplacement(FileSystem& fileSystem, const std::string& path, ReplaceMode mode) {
    const PathInfo info = fileSystem.inspect(path);
    if (info.status != OpenStatus::ok) return OpenResult{info.status, nullptr};
    switch (info.kind) {
        case PathInfo::Kind::directory:
        case PathInfo::Kind::other: return OpenResult{OpenStatus::accessDenied, nullptr};
        case PathInfo::Kind::regular:
            if (mode == ReplaceMode::createNew) return OpenResult{OpenStatus::nameTaken, nullptr};
            if (!info.writable) return OpenResult{OpenStatus::accessDenied, nullptr};
            break;
        case PathInfo::Kind::missing:
            // A new name is never made through a link, even one that leads nowhere.
            if (mode == ReplaceMode::createNew && info.finalPath != path) {
                return OpenResult{OpenStatus::nameTaken, nullptr};
            }
            break;
    }
    TemporaryFile temporary = fileSystem.createTemporaryBeside(info.finalPath);
    if (temporary.status != OpenStatus::ok) return OpenResult{temporary.status, nullptr};
    if (!temporary.handle) return OpenResult{OpenStatus::otherFailure, nullptr};
    return OpenResult{OpenStatus::ok, std::make_unique<Replacement>(fileSystem, info.finalPath,
                                                                    std::move(temporary), mode)};
}

}  // namespace plectra
