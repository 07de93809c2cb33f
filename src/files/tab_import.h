// Ordinary ASCII tab to the code text of its notes: the reader, the chord choice, the rhythm
// read from the spacing when asked for, and the editor's octave rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/ascii_tab_reader.h"
#include "tune/tab_music.h"

namespace plectra {

struct TabImportOptions {
    ChordChoice chords = ChordChoice::top;
    // With a value, the spacing is read as rhythm and the smallest spacing lasts these ticks.
    std::optional<int> spacingBaseTicks;
};

// What an import gives: the tab as read, the notes chosen, their code text.
struct TabImport {
    TabReading reading;
    std::vector<TuneNote> notes;
    std::string codeText;
};

// Reads the tab and gives its notes and their code text.
TabImport importTab(std::string_view text, const TabImportOptions& options);

}  // namespace plectra
