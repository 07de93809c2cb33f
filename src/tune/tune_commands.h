// The editor commands that work on the tune alone: New, put note (X) and cancel (M).
#pragma once

#include "console/console.h"
#include "tune/tune_state.h"

namespace plectra {

// Resets the tune to an empty one behind the progress screen.
void newTune(TuneState& tune, Console& console);

// Asks for a fret and adds the note at the next column of the current line.
void putNote(TuneState& tune, Console& console);

// Takes the last note back, or says that it cannot.
void cancelLastNote(TuneState& tune, Console& console);

}  // namespace plectra
