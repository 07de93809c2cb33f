// Tab positions (line 1-6 shown A-F, fret 0-20) to notes of the #PLAY notation.
#pragma once

#include <string>

namespace plectra {

// Frets 0 to 20: the table's range, and what note entry accepts.
inline constexpr int kHighestFret = 20;

struct Note {
    std::string name;  // "c", "c#", ... "b"
    int octave = 0;    // 0 (the octave of the low E string) to 4
};

// The note at a line (1 to 6) and fret (0 to 20) in standard tuning.
Note lookupNote(int line, int fret);

// A pitch counted in semitones from the "c" of octave number 0: octave x 12 + the name's index
// (c 0 ... b 11). The open strings of standard tuning, line 1 (the high e, 28) to line 6 (the
// low E, 4); a line outside 1 to 6 raises error 9.
int openStringPitch(int line);

// The note of a pitch: its name, and its octave number (below 0 for a pitch below 0).
Note noteOfPitch(int pitch);

}  // namespace plectra
