// The string lines of ASCII tab told from every other line, with their labels and bodies.
#include "files/ascii_tab_line.h"

#include <cstddef>

#include "tune/tab_tuning.h"

namespace plectra {

namespace {

constexpr std::size_t kTabStop = 8;
// What a body is made of besides blanks: dashes, bars, frets, and the signs tabbers write
// between frets (hammer-on, pull-off, slides, bends, release, vibrato, tapping, harmonics,
// muted and ghost notes).
constexpr std::string_view kBodyCharacters = "-|:0123456789hpbrvtsxgHPBRVTSX/\\~()[]<>^.*=+'\"";
constexpr std::string_view kLabelSeparators = "|:";

// Blanks, TABs and form feeds.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

// True for what a string line's body may hold: dashes, bars, frets and technique signs.
bool isBodyCharacter(char c) {
    return kBodyCharacters.find(c) != std::string_view::npos;
}

// True for 0 to 9.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The label at the start of the text ("e", "F#", "Bb"): its length and pitch class.
struct Label {
    std::size_t length = 0;
    int pitchClass = 0;
};
// The label that starts the text, or none.
std::optional<Label> labelAt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::size_t length = 1;
    if (text.size() > 1 && text[1] == '#') length = 2;
    // A "b" after the letter is a flat only where a separator or a dash follows.
    if (text.size() > 2 && text[1] == 'b' &&
        (text[2] == '-' || isBlank(text[2]) ||
         kLabelSeparators.find(text[2]) != std::string_view::npos)) {
        length = 2;
    }
    const std::optional<int> pitchClass = pitchClassOf(text.substr(0, length));
    if (!pitchClass) return std::nullopt;
    return Label{length, *pitchClass};
}

// The body up to the end of its last blank-separated part that holds a dash or a bar; what
// follows is a comment.
std::string_view bodyWithoutComment(std::string_view rest) {
    std::size_t end = 0;
    std::size_t partStart = 0;
    while (partStart < rest.size()) {
        while (partStart < rest.size() && isBlank(rest[partStart])) ++partStart;
        std::size_t partEnd = partStart;
        bool marked = false;
        while (partEnd < rest.size() && !isBlank(rest[partEnd])) {
            marked = marked || rest[partEnd] == '-' || rest[partEnd] == '|';
            ++partEnd;
        }
        if (marked) end = partEnd;
        partStart = partEnd;
    }
    return rest.substr(0, end);
}

}  // namespace

std::string expandTabs(std::string_view line) {
    std::string expanded;
    expanded.reserve(line.size());
    for (char c : line) {
        if (c == '\t') {
            expanded.append(kTabStop - expanded.size() % kTabStop, ' ');
        } else {
            expanded.push_back(c);
        }
    }
    return expanded;
}

std::optional<StringLine> readStringLine(std::string_view line, int inputLine) {
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    StringLine result;
    result.inputLine = inputLine;
    bool separated = false;
    if (const std::optional<Label> label = labelAt(line.substr(at))) {
        result.labelPitchClass = label->pitchClass;
        at += label->length;
        while (at < line.size() && isBlank(line[at])) ++at;
    }
    if (at < line.size() && kLabelSeparators.find(line[at]) != std::string_view::npos) {
        separated = true;
        ++at;
    }
    const std::string_view body = bodyWithoutComment(line.substr(at));
    // Without a bar or colon after it, a label must be followed by a dash or a bar, so that a
    // word of text is not taken for one; a line without a label may start with a fret.
    if (body.empty()) return std::nullopt;
    const bool startsWithFret = body[0] >= '0' && body[0] <= '9';
    if (!separated && body[0] != '-' && body[0] != '|' &&
        (result.labelPitchClass || !startsWithFret)) {
        return std::nullopt;
    }
    std::size_t dashes = 0;
    for (char c : body) {
        if (!isBodyCharacter(c) && !isBlank(c)) return std::nullopt;
        if (c == '-') ++dashes;
    }
    if (dashes == 0) return std::nullopt;
    result.body = std::string(body);
    result.bodyColumn = static_cast<int>(at) + 1;
    return result;
}

bool holdsDigit(std::string_view body) {
    for (char c : body) {
        if (isDigit(c)) return true;
    }
    return false;
}

}  // namespace plectra
