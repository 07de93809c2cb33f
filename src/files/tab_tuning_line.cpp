// A tab's "Tuning:" line read as six open pitches, from note names or a tuning's name.
#include "files/tab_tuning_line.h"

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace plectra {

namespace {

constexpr std::string_view kTuningWord = "tuning";

// True for a to g in either case.
bool isNoteLetter(char c) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'g';
}

// The note names of the text, read with or without flats, when it holds exactly six of them
// and nothing else but separators.
std::optional<std::vector<int>> sixNoteNames(std::string_view text, bool withFlats) {
    std::vector<int> classes;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == ',' || c == '-' || c == '/' || c == '\t') {
            ++at;
            continue;
        }
        if (!isNoteLetter(c)) return std::nullopt;
        std::size_t length = 1;
        if (at + 1 < text.size() && (text[at + 1] == '#' || (withFlats && text[at + 1] == 'b'))) {
            length = 2;
        }
        classes.push_back(*pitchClassOf(text.substr(at, length)));
        at += length;
    }
    if (classes.size() != kTabStrings) return std::nullopt;
    return classes;
}

// A tuning of six pitch classes, from the low string (line 6) up.
Tuning tuningOfClasses(const std::vector<int>& lowToHigh) {
    Tuning tuning;
    for (int line = 1; line <= kTabStrings; ++line) {
        const int pitchClass = lowToHigh[static_cast<std::size_t>(kTabStrings - line)];
        tuning.openPitches[static_cast<std::size_t>(line - 1)] = openPitchNear(line, pitchClass);
    }
    return tuning;
}

// Standard tuning with every string moved by the same number of semitones.
Tuning shiftedStandard(int semitones) {
    Tuning tuning = standardTuning();
    for (int& pitch : tuning.openPitches) pitch += semitones;
    return tuning;
}

// The note name that stands right after a word ("drop D") or right before it ("Eb standard").
std::optional<int> nameAfter(std::string_view text, std::string_view word) {
    const std::size_t at = lowerCase(text).find(word);
    if (at == std::string::npos) return std::nullopt;
    std::size_t name = at + word.size();
    while (name < text.size() && (text[name] == ' ' || text[name] == '-')) ++name;
    std::size_t length = 1;
    if (name + 1 < text.size() && (text[name + 1] == '#' || text[name + 1] == 'b')) length = 2;
    if (name >= text.size()) return std::nullopt;
    return pitchClassOf(text.substr(name, length));
}
// The note name that stands right before a word ("Eb standard").
std::optional<int> nameBefore(std::string_view text, std::string_view word) {
    const std::size_t at = lowerCase(text).find(word);
    if (at == std::string::npos) return std::nullopt;
    std::size_t end = at;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '-')) --end;
    for (std::size_t length : {std::size_t{2}, std::size_t{1}}) {
        if (end >= length) {
            const std::size_t start = end - length;
            if (start > 0 && std::isalpha(static_cast<unsigned char>(text[start - 1]))) continue;
            if (const std::optional<int> pitchClass = pitchClassOf(text.substr(start, length))) {
                return pitchClass;
            }
        }
    }
    return std::nullopt;
}

// The step from the low E to a pitch class, in -6..5.
int stepFromE(int pitchClass) {
    return openPitchNear(kTabStrings, pitchClass) - openStringPitch(kTabStrings);
}

// The tuning that the text names, or none.
std::optional<Tuning> tuningOfText(std::string_view text) {
    // The names inside parentheses first: "Drop D (D A D G B E)".
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')', open == std::string_view::npos ? 0 : open);
    if (open != std::string_view::npos && close != std::string_view::npos) {
        if (std::optional<Tuning> inside = tuningOfText(text.substr(open + 1, close - open - 1))) {
            return inside;
        }
        text = text.substr(0, open);
    }
    // "EbAbDbGbBbEb" reads as six names only with flats, "eadgbe" only without.
    for (bool withFlats : {true, false}) {
        if (const std::optional<std::vector<int>> names = sixNoteNames(text, withFlats)) {
            return tuningOfClasses(*names);
        }
    }
    const std::string lower = lowerCase(text);
    if (const std::optional<int> drop = nameAfter(text, "drop")) {
        Tuning tuning = standardTuning();
        tuning.openPitches[kTabStrings - 1] = openPitchNear(kTabStrings, *drop);
        return tuning;
    }
    const bool down = lower.find("down") != std::string::npos;
    const bool up = lower.find("up") != std::string::npos;
    if (down != up) {
        const int direction = down ? -1 : 1;
        if (lower.find("half") != std::string::npos || lower.find("1/2") != std::string::npos) {
            return shiftedStandard(direction);
        }
        if (lower.find("whole") != std::string::npos || lower.find("full") != std::string::npos) {
            return shiftedStandard(2 * direction);
        }
    }
    if (lower.find("standard") != std::string::npos || lower.find("std") != std::string::npos) {
        const std::optional<int> key =
            nameBefore(text, lower.find("standard") != std::string::npos ? "standard" : "std");
        return shiftedStandard(key ? stepFromE(*key) : 0);
    }
    return std::nullopt;
}

}  // namespace

std::optional<TuningLine> readTuningLine(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (lowerCase(line.substr(at, kTuningWord.size())) != kTuningWord) return std::nullopt;
    at += kTuningWord.size();
    // "Tuning:", "Tuning =", "Tuning -", "Tuning" and a blank; not "Tunings" or "Tuningfork".
    if (at < line.size() && std::isalpha(static_cast<unsigned char>(line[at]))) return std::nullopt;
    while (at < line.size() && (line[at] == ' ' || line[at] == ':' || line[at] == '=' ||
                                line[at] == '-' || line[at] == '\t')) {
        ++at;
    }
    std::string_view text = line.substr(at);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return TuningLine{tuningOfText(text)};
}

}  // namespace plectra
