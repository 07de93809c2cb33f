// Whole inputs read in blocks, bounded, with the reason a read failed.
#include "files/bounded_read.h"

#include <optional>

namespace plectra {

namespace {

// Also the most a result can overshoot: a read starts only while the size is at or below the
// limit, so at most limit + 65536 bytes are held.
constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

std::string openFailureReason(FileSystem& fileSystem, const std::string& path, OpenStatus status) {
    switch (status) {
        case OpenStatus::notFound: return "no such file";
        case OpenStatus::pathNotFound: return "no such directory";
        case OpenStatus::accessDenied:
            // The system refuses directories too; they are no file to it.
            return fileSystem.fileExists(path) ? "permission denied"
                                               : "it is a directory, or cannot be reached";
        default: return "it cannot be opened";
    }
}

BoundedBytes readFileBounded(FileSystem& fileSystem, const std::string& path, std::size_t limit) {
    BoundedBytes result;
    OpenResult opened = fileSystem.openForReading(path);
    // An ok status without a handle is refused too, with the default reason.
    if (opened.status != OpenStatus::ok || !opened.handle) {
        result.error = openFailureReason(fileSystem, path, opened.status);
        return result;
    }
    char block[kBlockSize];
    // Passing the limit sets no error; the caller compares the size. At exactly the limit one more
    // read tells a file that ends there from a longer one.
    while (result.bytes.size() <= limit) {
        const std::optional<std::size_t> count = opened.handle->read(block, sizeof block);
        if (!count) {
            // Bytes from earlier blocks stay in the result, so error must be checked first.
            result.error = "it cannot be read (is it a directory?)";
            break;
        }
        if (*count == 0) break;
        result.bytes.append(block, *count);
    }
    return result;
}

BoundedBytes readStreamBounded(std::istream& in, std::size_t limit) {
    BoundedBytes result;
    char block[kBlockSize];
    while (result.bytes.size() <= limit && in) {
        in.read(block, sizeof block);
        // A short last block sets eofbit and failbit, yet gcount still counts its bytes; they are
        // appended before the loop ends.
        result.bytes.append(block, static_cast<std::size_t>(in.gcount()));
    }
    // Only badbit counts, since failbit is also set by an ordinary end of input.
    if (in.bad()) result.error = "it cannot be read";
    return result;
}

}  // namespace plectra
