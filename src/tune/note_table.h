// Tab positions (line 1-6 shown A-F, fret 0-20) to notes of the #PLAY notation.
#pragma once

#include <string>

namespace plectra {

struct Note {
    std::string name;  // "c", "c#", ... "b"
    int octave = 0;    // 0 (the octave of the low E string) to 4
};

// The note at a line (1 to 6) and fret (0 to 20) in standard tuning.
Note lookupNote(int line, int fret);

}  // namespace plectra
