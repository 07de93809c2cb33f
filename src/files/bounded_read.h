// Reading a whole input (a named file or a stream) into memory, never more than a limit past
// which no input of the tools is sensible.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "files/file_system.h"

namespace plectra {

struct BoundedBytes {
    std::string bytes;  // at most one block past the limit, so that "too large" can be told
    std::string error;  // empty when read; else why not, for a message
};

// The file's bytes, read until its end or until more than `limit` bytes are in.
BoundedBytes readFileBounded(FileSystem& fileSystem, const std::string& path, std::size_t limit);

// The stream's bytes, read until its end or until more than `limit` bytes are in.
BoundedBytes readStreamBounded(std::istream& in, std::size_t limit);

// Why the path could not be opened, in words for a message.
std::string openFailureReason(FileSystem& fileSystem, const std::string& path, OpenStatus status);

}  // namespace plectra
