// The text-file layer: file numbers 1 and 2, writing through a replacement of the whole file,
// and reading cut into fields. Every failure throws FatalError with the error number of the
// fatal error report.
#include "files/text_file.h"

#include <optional>

#include "console/number_text.h"
#include "console/program_end.h"
#include "files/file_errors.h"
#include "files/file_replacement.h"
#include "files/name_resolution.h"

namespace plectra {

namespace {

constexpr std::size_t kMaxNumberToken = 255;

constexpr char kBlank = ' ';
constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kComma = ',';
constexpr char kQuote = '"';
constexpr char kCtrlZ = '\x1A';

enum class Mode { reading, writing };

// Raises the fatal error report with the number and the location.
[[noreturn]] void fail(int errorNumber, int location) {
    throw FatalError{errorNumber, location};
}

// The error number for a failed open. A missing file is only an error when reading.
int openErrorNumber(OpenStatus status) {
    switch (status) {
        case OpenStatus::notFound: return errors::kFileNotFound;
        case OpenStatus::pathNotFound: return errors::kPathNotFound;
        case OpenStatus::accessDenied: return errors::kPermissionDenied;
        case OpenStatus::noFreeHandle: return errors::kTooManyFiles;
        case OpenStatus::diskFull: return errors::kDiskFull;
        case OpenStatus::ok:
        case OpenStatus::nameTaken:
        case OpenStatus::otherFailure: break;
    }
    // Any other refusal of the system (a loop of links, an unreadable device) is reported as
    // an access error: the file cannot be reached under that name.
    return errors::kPermissionDenied;
}

}  // namespace

struct TextFiles::OpenFile {
    Mode mode = Mode::reading;
    std::unique_ptr<FileHandle> handle;
    // Reading: one block of the file, how many bytes it holds and the read position in it.
    std::array<char, kReadBlockSize> block{};
    std::size_t held = 0;
    std::size_t position = 0;
    bool atEnd = false;

    // The next byte without taking it; nullopt at the end of the file. Reads the next block
    // when the position has reached the end of the one held.
    std::optional<char> peek() {
        if (position == held && !atEnd) {
            const std::optional<std::size_t> count = handle->read(block.data(), block.size());
            if (!count) fail(errors::kDeviceIoError, locations::kReadField);
            held = *count;
            position = 0;
            if (held == 0) atEnd = true;
        }
        if (atEnd) return std::nullopt;
        return block[position];
    }
    void take() { ++position; }

    // Skips blanks; at the end of the file or at a Ctrl-Z nothing but blanks was left.
    void skipBlanksBeforeField() {
        std::optional<char> c = peek();
        while (c == kBlank) {
            take();
            c = peek();
        }
        if (!c || *c == kCtrlZ) fail(errors::kInputPastEnd, locations::kReadField);
    }

    // The separator step: blanks, TABs and LFs, then one comma, or a CR and one LF after it.
    void separatorStep() {
        std::optional<char> c = peek();
        while (c == kBlank || c == kTab || c == kLineFeed) {
            take();
            c = peek();
        }
        if (c == kComma) {
            take();
        } else if (c == kCarriageReturn) {
            take();
            if (peek() == kLineFeed) take();
        }
    }

    void write(std::string_view bytes) {
        if (bytes.empty()) return;
        if (handle->write(bytes.data(), bytes.size()) < bytes.size()) {
            fail(errors::kDiskFull, locations::kWriteItem);
        }
    }
};

TextFiles::TextFiles(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

TextFiles::~TextFiles() {
    closeAll();
}

namespace {

// True for file numbers 1 and 2.
bool validFileNumber(int fileNumber) {
    return fileNumber >= 1 && fileNumber <= kFileNumbers;
}

// The name as the file system will see it, or error 64.
std::string checkedName(std::string_view name, int location) {
    std::optional<std::string> used = usableName(name);
    if (!used) fail(errors::kBadFileName, location);
    return *std::move(used);
}

}  // namespace

void TextFiles::openForReading(int fileNumber, std::string_view name) {
    const std::string used = checkedName(name, locations::kOpenForReading);
    if (!validFileNumber(fileNumber)) fail(errors::kBadFileNumber, locations::kOpenForReading);
    if (files_[fileNumber]) fail(errors::kFileAlreadyOpen, locations::kOpenForReading);
    OpenResult result = fileSystem_.openForReading(resolveFileName(fileSystem_, used));
    if (result.status != OpenStatus::ok || !result.handle) {
        fail(openErrorNumber(result.status), locations::kOpenForReading);
    }
    auto file = std::make_unique<OpenFile>();
    file->mode = Mode::reading;
    file->handle = std::move(result.handle);
    files_[fileNumber] = std::move(file);
    // The first block is read at once.
    files_[fileNumber]->peek();
}

void TextFiles::openForWriting(int fileNumber, std::string_view name) {
    const std::string used = checkedName(name, locations::kOpenForWriting);
    if (!validFileNumber(fileNumber)) fail(errors::kBadFileNumber, locations::kOpenForWriting);
    if (files_[fileNumber]) fail(errors::kFileAlreadyOpen, locations::kOpenForWriting);
    OpenResult result = openReplacement(fileSystem_, resolveFileName(fileSystem_, used));
    if (result.status != OpenStatus::ok || !result.handle) {
        const int errorNumber = result.status == OpenStatus::notFound
                                    ? errors::kPathNotFound  // nothing could be created there
                                    : openErrorNumber(result.status);
        fail(errorNumber, locations::kOpenForWriting);
    }
    auto file = std::make_unique<OpenFile>();
    file->mode = Mode::writing;
    file->handle = std::move(result.handle);
    files_[fileNumber] = std::move(file);
}

namespace {

template <typename Files>
auto& openIn(Files& files, int fileNumber, Mode mode, int location) {
    if (!validFileNumber(fileNumber) || !files[fileNumber]) fail(errors::kBadFileNumber, location);
    if (files[fileNumber]->mode != mode) fail(errors::kBadFileMode, location);
    return *files[fileNumber];
}

}  // namespace

void TextFiles::writeText(int fileNumber, std::string_view text) {
    openIn(files_, fileNumber, Mode::writing, locations::kWriteItem).write(text);
}

void TextFiles::writeNumber(int fileNumber, float number) {
    openIn(files_, fileNumber, Mode::writing, locations::kWriteItem).write(numberToText(number));
}

void TextFiles::writeLineEnd(int fileNumber) {
    openIn(files_, fileNumber, Mode::writing, locations::kWriteItem).write("\r\n");
}

std::string TextFiles::readTextField(int fileNumber) {
    OpenFile& file = openIn(files_, fileNumber, Mode::reading, locations::kReadField);
    file.skipBlanksBeforeField();
    std::string field;
    if (file.peek() == kQuote) {
        file.take();
        for (std::optional<char> c = file.peek(); c && *c != kQuote; c = file.peek()) {
            field.push_back(*c);
            file.take();
        }
        if (file.peek() == kQuote) file.take();
        file.separatorStep();
        return field;
    }
    for (std::optional<char> c = file.peek(); c; c = file.peek()) {
        if (*c == kComma || *c == kCarriageReturn) {
            file.separatorStep();
            break;
        }
        if (*c == kCtrlZ) break;
        file.take();
        if (*c != kTab && *c != kLineFeed) field.push_back(*c);
    }
    return field;
}

float TextFiles::readNumberField(int fileNumber) {
    OpenFile& file = openIn(files_, fileNumber, Mode::reading, locations::kReadField);
    file.skipBlanksBeforeField();
    std::string token;
    bool separated = false;
    for (std::optional<char> c = file.peek(); c; c = file.peek()) {
        if (*c == kBlank || *c == kComma || *c == kCarriageReturn) {
            separated = true;
            break;
        }
        if (*c == kCtrlZ) break;
        if (token.size() == kMaxNumberToken) {
            separated = true;
            break;
        }
        file.take();
        if (*c != kTab && *c != kLineFeed) token.push_back(*c);
    }
    if (separated) file.separatorStep();
    return decimalValue(token);
}

void TextFiles::closeFile(int fileNumber) {
    if (!validFileNumber(fileNumber) || !files_[fileNumber]) return;
    const std::unique_ptr<OpenFile> file = std::move(files_[fileNumber]);
    if (file->mode != Mode::writing) {
        file->handle->close();
        return;
    }
    // The new content takes the file's place only now, whole.
    switch (file->handle->commit()) {
        case OpenStatus::ok: return;
        case OpenStatus::diskFull: fail(errors::kDiskFull, locations::kWriteItem);
        case OpenStatus::accessDenied: fail(errors::kPermissionDenied, locations::kWriteItem);
        default: fail(errors::kDeviceIoError, locations::kWriteItem);
    }
}

void TextFiles::closeAll() {
    // A file being written that was not closed is dropped: its old content stays.
    for (auto& file : files_) file.reset();
}

bool TextFiles::isOpen(int fileNumber) const {
    return validFileNumber(fileNumber) && files_[fileNumber] != nullptr;
}

}  // namespace plectra
