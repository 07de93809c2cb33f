// Reads ordinary ASCII guitar tab: systems of six string lines (the highest string on top),
// each a label or none and then dashes, bar lines, frets and technique signs. What stands
// between the systems (titles, chord names, lyrics) is passed over; a "Tuning:" line or the
// labels set the strings' pitches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tune/tab_music.h"

namespace plectra {

// Something in the input that the reader could not use, and the line it stands on (from 1).
struct TabProblem {
    int inputLine = 0;
    std::string message;
    bool operator==(const TabProblem&) const = default;
};

struct TabReading {
    std::vector<TabMoment> moments;    // every system's moments, left to right, system after system
    std::vector<TabProblem> problems;  // in the order of the input
    int systems = 0;                   // systems of six string lines found
    int inputLines = 0;                // lines in the input
};

// Reads the tab. Lines end in LF, CR LF or CR; a tab character moves to the next multiple of 8
// columns. Frets of one or two digits in overlapping columns of a system's lines are one
// moment; "x" (a muted string) and frets in parentheses (ghost notes) are no notes.
TabReading readAsciiTab(std::string_view text);

}  // namespace plectra
