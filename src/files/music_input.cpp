// The reader of plectra-zzt's input. A code export is read line by line; a tune file is read
// through the text-file layer and the tune file's own reader, the ones the editor loads with.
#include "files/music_input.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "console/cp437.h"
#include "console/program_end.h"
#include "files/bounded_read.h"
#include "files/export_file.h"
#include "files/file_errors.h"
#include "files/tune_file.h"
#include "tune/tune_errors.h"
#include "tune/tune_state.h"

namespace plectra {

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kCodeCharacters = "+-abcdefg#";

MusicInput refused(std::string reason) {
    MusicInput input;
    input.error = std::move(reason);
    return input;
}

// The text without blanks and TABs at either end.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The lines of the text, each without its CR LF or LF.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// True for a line that starts with #play in any case.
bool isPlayLine(std::string_view line) {
    const std::string start = lowerCase(line.substr(0, kPlayCommandLength));
    return start == "#play" || start == "#play ";
}

// The byte that shows the input is no text: a control character other than TAB, CR, LF and
// the Ctrl-Z that may end a DOS text file.
std::optional<std::size_t> firstBinaryByte(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n' && byte != kCtrlZ) return i;
    }
    return std::nullopt;
}

// The #PLAY lines of a code export up to its end marker; any other line is an error.
MusicInput readCodeExport(const std::vector<std::string_view>& lines) {
    MusicInput input;
    input.source = MusicSource::codeExport;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (trimmed(line) == kEndMarker) break;
        if (trimmed(line).empty()) continue;
        if (!isPlayLine(line)) {
            return refused("line " + std::to_string(i + 1) +
                           " is neither a #PLAY line nor the * end line of a code export");
        }
        MusicLine music;
        music.line = std::string(line);
        music.music = std::string(line.substr(std::min(line.size(), kPlayCommandLength)));
        input.lines.push_back(std::move(music));
    }
    if (input.lines.empty()) return refused("the code export holds no #PLAY line");
    return input;
}

// One file, the bytes already read, for the text-file layer to read fields from.
class OneFileSystem : public FileSystem {
  public:
    explicit OneFileSystem(std::string_view bytes) : bytes_(bytes) {}
    OpenResult openForReading(const std::string&) override {
        return {OpenStatus::ok, std::make_unique<Handle>(bytes_)};
    }
    bool fileExists(const std::string&) override { return true; }
    std::vector<std::string> listDirectory(const std::string&) override { return {}; }

  private:
    class Handle : public FileHandle {
      public:
        explicit Handle(std::string_view bytes) : bytes_(bytes) {}
        std::optional<std::size_t> read(char* buffer, std::size_t size) override {
            const std::string_view part = bytes_.substr(0, size);
            part.copy(buffer, part.size());
            bytes_.remove_prefix(part.size());
            return part.size();
        }
        std::size_t write(const char*, std::size_t) override { return 0; }

      private:
        std::string_view bytes_;
    };
    std::string_view bytes_;
};

// True for a whole number from lowest to highest.
bool isWhole(float value, float lowest, float highest) {
    return std::isfinite(value) && value == std::floor(value) && value >= lowest &&
           value <= highest;
}

// Whether the values read are a tune's: the save writes whole numbers within these ranges and
// a code text of signs, note letters and sharps only.
bool looksLikeTune(const TuneState& tune) {
    if (!isWhole(tune.nextColumn, 0, kMaxColumnIndex)) return false;
    if (!isWhole(tune.noteOctave, -8, 8) || !isWhole(tune.runningOctave, -8, 8)) return false;
    if (!isWhole(tune.currentLine, 1, kTabLines)) return false;
    return tune.codeText.find_first_not_of(kCodeCharacters) == std::string::npos;
}

// The code text of a tune file, read by the editor's own loader.
MusicInput readTuneFile(std::string_view bytes) {
    OneFileSystem oneFile(bytes);
    TextFiles files(oneFile);
    TuneState tune;
    try {
        loadTuneFile(tune, files, "TUNE.TUN");
    } catch (const FatalError& error) {
        if (error.errorNumber == errors::kInputPastEnd) {
            return refused("the tune file ends before its last value (is it cut short?)");
        }
        if (error.errorNumber == errors::kSubscriptOutOfRange) {
            return refused("the tune file names more columns than a tune has");
        }
        return refused("it cannot be read as a tune file (error " +
                       std::to_string(error.errorNumber) + ")");
    }
    if (!looksLikeTune(tune)) {
        return refused("it starts with a number but its values are not a tune file's");
    }
    // A tune file holds 5 lines and 12 for each column; nothing but empty lines may follow.
    const std::vector<std::string_view> lines = linesOf(bytes);
    const auto tuneLines = static_cast<std::size_t>(5 + 12 * tune.nextColumn);
    for (std::size_t i = tuneLines; i < lines.size(); ++i) {
        if (!trimmed(lines[i]).empty()) {
            return refused("more follows the last value of the tune file (line " +
                           std::to_string(i + 1) + ")");
        }
    }
    MusicInput input;
    input.source = MusicSource::tuneFile;
    input.lines.push_back({playLine(tune.codeText), tune.codeText});
    input.tune = std::make_shared<const TuneState>(std::move(tune));
    return input;
}

// Whether the line is a number as the save writes one (" 5 ", "-1 ").
bool isNumberLine(std::string_view line) {
    const std::string_view number = trimmed(line);
    if (number.empty()) return false;
    std::size_t i = number.front() == '-' ? 1 : 0;
    if (i == number.size()) return false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (!(c >= '0' && c <= '9') && c != '.' && c != 'E' && c != 'e' && c != '+' && c != '-') {
            return false;
        }
    }
    return true;
}

}  // namespace

MusicInput readMusicBytes(std::string_view bytes) {
    if (bytes.size() > kMaxMusicInputBytes) {
        return refused("it is larger than " + std::to_string(kMaxMusicInputBytes >> 20) +
                       " MiB, far more than any code export or tune file");
    }
    while (!bytes.empty() && bytes.back() == kCtrlZ) bytes.remove_suffix(1);
    if (bytes.empty()) return refused("it is empty");
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return refused("it holds nothing but blanks and empty lines");
    }
    if (const std::optional<std::size_t> at = firstBinaryByte(bytes)) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bytes[*at]));
        return refused("it is not a text file (byte " + std::string(byte) + " at offset " +
                       std::to_string(*at) + ")");
    }
    const std::vector<std::string_view> lines = linesOf(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > kMaxMusicInputLine) {
            return refused("line " + std::to_string(i + 1) + " is " +
                           std::to_string(lines[i].size()) + " characters long; lines of up to " +
                           std::to_string(kMaxMusicInputLine) + " are read");
        }
    }
    std::size_t first = 0;
    while (first < lines.size() && trimmed(lines[first]).empty()) ++first;
    if (first == lines.size()) return refused("it holds nothing but blanks and empty lines");
    if (isPlayLine(lines[first]) || trimmed(lines[first]) == kEndMarker)
        return readCodeExport(lines);
    if (isNumberLine(lines[first])) return readTuneFile(bytes);
    return refused(
        "it is neither a code export (#PLAY lines, then a * line) nor a tune file (.TUN)");
}

MusicInput musicFromText(std::string_view music) {
    MusicInput input;
    input.source = MusicSource::text;
    input.lines.push_back({playLine(music), std::string(music)});
    return input;
}

MusicInput readMusicFile(FileSystem& fileSystem, const std::string& path) {
    BoundedBytes read = readFileBounded(fileSystem, path, kMaxMusicInputBytes);
    if (!read.error.empty()) return refused(read.error);
    return readMusicBytes(read.bytes);
}

MusicInput readMusicStream(std::istream& in) {
    BoundedBytes read = readStreamBounded(in, kMaxMusicInputBytes);
    if (!read.error.empty()) return refused(read.error);
    return readMusicBytes(read.bytes);
}

}  // namespace plectra
