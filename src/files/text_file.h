// The one layer through which every file is read and written, by file number 1 or 2.
// A file written replaces the old one whole when it is closed (closeFile); reading cuts the
// file into fields (comma, CR LF, quotes, Ctrl-Z) read in blocks of 128 bytes. Every failure
// raises the fatal error report.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace plectra {

inline constexpr int kFileNumbers = 2;
inline constexpr std::size_t kReadBlockSize = 128;

class TextFiles {
  public:
    explicit TextFiles(FileSystem& fileSystem);
    ~TextFiles();  // closes every open file
    TextFiles(const TextFiles&) = delete;
    TextFiles& operator=(const TextFiles&) = delete;

    void openForReading(int fileNumber, std::string_view name);
    void openForWriting(int fileNumber, std::string_view name);
    void writeText(int fileNumber, std::string_view text);
    void writeNumber(int fileNumber, float number);
    void writeLineEnd(int fileNumber);
    std::string readTextField(int fileNumber);
    float readNumberField(int fileNumber);
    // Closes the file. A file being written takes the place of the old one only here; a
    // failure to put it there is error 61 (no room) or 57 and leaves the old file.
    void closeFile(int fileNumber);
    // Closes every file on the way out of a failure: a file being written is dropped and the
    // old one stays as it was.
    void closeAll();
    bool isOpen(int fileNumber) const;

    FileSystem& fileSystem() { return fileSystem_; }

  private:
    struct OpenFile;
    std::array<std::unique_ptr<OpenFile>, kFileNumbers + 1> files_;
    FileSystem& fileSystem_;
};

}  // namespace plectra
