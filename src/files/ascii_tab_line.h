// One line of ASCII tab: whether it is a string line (an optional label such as "e|", "E:" or
// "F#", then dashes, bars, frets and technique signs) and if so its label and its body.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plectra {

struct StringLine {
    int inputLine = 0;                   // from 1
    std::optional<int> labelPitchClass;  // the note its label names, c 0 ... b 11
    std::string body;                    // after the label and its bar or colon
    int bodyColumn = 1;                  // column of the body's first character, from 1
};

// The line with each tab character replaced by blanks up to the next multiple of 8 columns.
std::string expandTabs(std::string_view line);

// The string line, or nothing when the line is text. A trailing comment such as "x2" after the
// last part that holds a dash or a bar is left out of the body.
std::optional<StringLine> readStringLine(std::string_view line, int inputLine);

// Whether a body holds a digit, so that it can carry a fret.
bool holdsDigit(std::string_view body);

}  // namespace plectra
