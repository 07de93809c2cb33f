// The editor commands that work on the tune alone: New, put note (X) and cancel (M), and the
// parts of them that need no screen.
#pragma once

#include "console/console.h"
#include "tune/tune_state.h"

namespace plectra {

// Resets the tune to an empty one behind the progress screen.
void newTune(TuneState& tune, Console& console);

// The tune as New leaves it (no notes, line F selected), without the progress screen.
void resetTune(TuneState& tune);

// Asks for a fret and adds the note at the next column of the current line.
void putNote(TuneState& tune, Console& console);

// What X does once the fret is read: writes the fret (0 to 20) on the current line (1 to 6)
// into the next column, and the note with its octave signs into the code text. Gives true when
// the note filled the 30th column, where the next column stays, so X shows the limit messages.
bool addNote(TuneState& tune, int fret);

// Takes the last note back, or says that it cannot.
void cancelLastNote(TuneState& tune, Console& console);

}  // namespace plectra
