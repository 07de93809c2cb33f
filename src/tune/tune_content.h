// What a tune file holds of a tune, as a value (see tune/filed_tunes.h for its uses).
#pragma once

#include <string>
#include <vector>

namespace plectra {

struct TuneContent {
    struct Cell {
        float fret = 0;
        std::string text;
        bool operator==(const Cell&) const = default;
    };
    float nextColumn = 0;
    std::string codeText;
    float noteOctave = 0;
    float runningOctave = 0;
    // The cells of columns 1 to nextColumn, each column's lines A to F in turn.
    std::vector<Cell> cells;
    float currentLine = 0;
    bool operator==(const TuneContent&) const = default;
};

// True when the content holds a note or any code text; an empty tune (as New leaves it, the
// selected line aside) holds nothing to keep.
bool holdsNotes(const TuneContent& content);

}  // namespace plectra
