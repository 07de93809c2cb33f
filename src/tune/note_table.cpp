// The notes of standard tuning: open strings, frets as semitones, the names of #PLAY.
#include "tune/note_table.h"

#include <array>

#include "console/program_end.h"
#include "tune/tune_errors.h"

namespace plectra {

namespace {

constexpr std::array<const char*, 12> kNoteNames = {"c",  "c#", "d",  "d#", "e",  "f",
                                                    "f#", "g",  "g#", "a",  "a#", "b"};
constexpr int kOctaveSemitones = 12;

struct OpenString {
    int nameIndex;  // index of the open note in kNoteNames
    int octave;     // its octave number
};

// The open strings of lines 1 (A, the high e) to 6 (F, the low E) in standard tuning.
constexpr std::array<OpenString, 6> kOpenStrings = {{
    {4, 2},   // e
    {11, 1},  // b
    {7, 1},   // g
    {2, 1},   // d
    {9, 0},   // a
    {4, 0},   // e
}};

// Error 9: a line or fret that the table does not hold.
[[noreturn]] void outsideTable() {
    throw FatalError{errors::kSubscriptOutOfRange, locations::kNoteTable};
}

}  // namespace

Note lookupNote(int line, int fret) {
    // The table holds lines 1 to 6 and frets 0 to 20 only.
    if (line < 1 || line > static_cast<int>(kOpenStrings.size()) || fret < 0 ||
        fret > kHighestFret) {
        outsideTable();
    }
    // Each fret is one semitone above the fret below it.
    return noteOfPitch(openStringPitch(line) + fret);
}

int openStringPitch(int line) {
    if (line < 1 || line > static_cast<int>(kOpenStrings.size())) outsideTable();
    const OpenString open = kOpenStrings[static_cast<std::size_t>(line - 1)];
    return open.octave * kOctaveSemitones + open.nameIndex;
}

Note noteOfPitch(int pitch) {
    // Whole-number division that rounds down, so that the octave changes between "b" and "c"
    // below pitch 0 as well.
    const int octave = (pitch >= 0 ? pitch : pitch - (kOctaveSemitones - 1)) / kOctaveSemitones;
    const int nameIndex = pitch - octave * kOctaveSemitones;
    return Note{kNoteNames[static_cast<std::size_t>(nameIndex)], octave};
}

}  // namespace plectra
