// A tune as the editor holds it after the notes of a tab were typed into it one by one.
#pragma once

#include <optional>
#include <vector>

#include "tune/tab_music.h"
#include "tune/tune_state.h"

namespace plectra {

// The first note that the editor cannot type: a fret above 20, or a pitch that its line does
// not have at that fret in standard tuning.
std::optional<TabNote> firstNoteTheEditorCannotType(const std::vector<TuneNote>& notes);

// The tune after New and then, for each note, its line chosen and its fret put, as the editor
// does it: columns 1 to 29 the first 29 notes, column 30 the last, the code text of them all;
// without the copies for cancelling, as the editor holds a tune it has loaded. Every note must
// be one the editor can type.
void typeIntoTune(TuneState& tune, const std::vector<TuneNote>& notes);

}  // namespace plectra
