// The tune's tab as ordinary ASCII tab: six lines labelled e B G D A E from the top, "-" for
// the strings, "|" at both ends, one column for each column of the tune, plain ASCII.
#pragma once

#include <string>
#include <string_view>

#include "tune/tune_state.h"

namespace plectra {

struct AsciiTab {
    std::string text;
    int columns = 0;  // the columns written: those of the tune that hold a fret
};

// The tab, each line ended by lineEnd. A cell shows its fret when it holds one to two digits,
// as the editor writes them; every other cell is string.
AsciiTab asciiTabOf(const TuneState& tune, std::string_view lineEnd);

// The notes of a code text: its letters a to g.
int notesInCodeText(std::string_view codeText);

}  // namespace plectra
