// Whether the tune in memory is kept in a file: its content compared with the tune files written
// or read in this run. What is not kept is what a rescue file takes when the program ends
// without the user's choice.
#pragma once

#include <optional>

#include "tune/tune_content.h"
#include "tune/tune_state.h"

namespace plectra {

// The fields of the tune that its tune file holds; raises error 9 where the file could not be
// written either (a column count beyond the grids).
TuneContent contentOf(const TuneState& tune);

// Notes that a tune file now holds the tune as it stands (after a save or a load).
void rememberFiled(TuneState& tune);

// The tune that an end the user did not choose would lose: the tune as it stood when a load
// began, while that load has not finished, else the tune in memory; nullopt when it holds no
// notes or a tune file written or read in this run holds it.
std::optional<TuneContent> unfiledTune(const TuneState& tune);

}  // namespace plectra
