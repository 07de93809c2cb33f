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

// File numbers 1 and 2, each closed or open for reading or for writing.
class TextFiles {
  public:
    // Reads and writes through the file system; no file is open at first.
    explicit TextFiles(FileSystem& fileSystem);
    ~TextFiles();  // closes every open file
    TextFiles(const TextFiles&) = delete;
    TextFiles& operator=(const TextFiles&) = delete;

    // Opens the named file as the file number, for reading or for writing (creating or emptying
    // it). The name follows the name rule (name_resolution.h); errors 52, 53, 55, 64, 67, 75, 76.
    void openForReading(int fileNumber, std::string_view name);
    void openForWriting(int fileNumber, std::string_view name);
    // Writes a text, a number in its seven-digit form, or CR LF, to a file open for writing;
    // error 61 when the disk is full, 52 or 54 for a file number not open for writing.
    void writeText(int fileNumber, std::string_view text);
    void writeNumber(int fileNumber, float number);
    void writeLineEnd(int fileNumber);
    // Reads the next text field (quoted, or up to a comma or CR) or number field of a file open
    // for reading; error 62 past its end, 57 when the system fails to read.
    std::string readTextField(int fileNumber);
    float readNumberField(int fileNumber);
    // Closes the file. A file being written takes the place of the old one only here; a
    // failure to put it there is error 61 (no room) or 57 and leaves the old file.
    void closeFile(int fileNumber);
    // Closes every file on the way out of a failure: a file being written is dropped and the
    // old one stays as it was.
    void closeAll();
    // True while the file number is open.
    bool isOpen(int fileNumber) const;

    // The file system the files are opened on.
    FileSystem& fileSystem() { return fileSystem_; }

  private:
    struct OpenFile;
    std::array<std::unique_ptr<OpenFile>, kFileNumbers + 1> files_;
    FileSystem& fileSystem_;
};

}  // namespace plectra
