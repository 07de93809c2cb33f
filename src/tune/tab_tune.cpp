// A tab's notes typed into a tune one by one, as the editor's X would put them.
#include "tune/tab_tune.h"

#include <string>

#include "tune/note_table.h"
#include "tune/tune_commands.h"

namespace plectra {

namespace {

constexpr int kHighestTypedFret = 20;

}  // namespace

std::optional<TabNote> firstNoteTheEditorCannotType(const std::vector<TuneNote>& notes) {
    for (const TuneNote& note : notes) {
        const TabNote& tab = note.source;
        if (tab.fret > kHighestTypedFret || tab.pitch != openStringPitch(tab.line) + tab.fret) {
            return tab;
        }
    }
    return std::nullopt;
}

void typeIntoTune(TuneState& tune, const std::vector<TuneNote>& notes) {
    resetTune(tune);
    // The code text is gathered outside the tune while the notes go in: each note copies the
    // code text before it for cancelling, and with the whole text in the tune a long tab would
    // take time in the square of its length. The copies are no part of a tune file, and loading
    // one empties them.
    std::string codeText;
    for (const TuneNote& note : notes) {
        tune.currentLine = static_cast<float>(note.source.line);
        addNote(tune, note.source.fret);
        codeText += tune.codeText;
        tune.codeText.clear();
    }
    tune.codeText = std::move(codeText);
    tune.codeSnapshots.fill("");
}

}  // namespace plectra
