// The tune file read and written under a name already made, for the editor's S and L and for
// the programs that take tunes in or out without the editor's prompts.
#pragma once

#include <string>
#include <string_view>

#include "files/text_file.h"
#include "tune/filed_tunes.h"
#include "tune/tune_state.h"

namespace plectra {

// The bytes of the tune file that holds the content: one item per line, each ended by CR LF.
std::string tuneFileText(const TuneContent& content);

// Writes the tune to the file of that name, as file number 1; a failure raises FatalError.
void saveTuneFile(const TuneState& tune, TextFiles& files, std::string_view fileName);

// The bytes that saving the tune writes.
std::string tuneFileBytes(const TuneState& tune);

// Reads the tune file of that name into the tune, as file number 1, and forgets the copies that
// cancelling a note takes back; a failure raises FatalError.
void loadTuneFile(TuneState& tune, TextFiles& files, std::string_view fileName);

}  // namespace plectra
