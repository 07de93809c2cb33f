// The tune as the editor holds it after a tab's notes were typed, and what the editor cannot
// type.
#include "tune/tab_tune.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tune/note_table.h"
#include "tune/tune_commands.h"

namespace plectra {
namespace {

TuneNote typed(int line, int fret) {
    return TuneNote{TabNote{line, fret, openStringPitch(line) + fret, 1}, 0};
}

// Past the 30 columns too: every field a tune file holds is the one that typing each note with
// addNote leaves, and no copy for cancelling is left.
TEST(TabTuneTest, TheTuneIsTheOneTypingTheNotesLeaves) {
    std::mt19937 random(8);
    std::uniform_int_distribution<int> line(1, 6);
    std::uniform_int_distribution<int> fret(0, 20);
    for (int count : {0, 1, 2, 29, 30, 31, 45, 90}) {
        SCOPED_TRACE(count);
        std::vector<TuneNote> notes;
        TuneState expected;
        resetTune(expected);
        for (int i = 0; i < count; ++i) {
            notes.push_back(typed(line(random), fret(random)));
            expected.currentLine = static_cast<float>(notes.back().source.line);
            addNote(expected, notes.back().source.fret);
        }
        TuneState tune;
        typeIntoTune(tune, notes);
        EXPECT_EQ(tune.codeText, expected.codeText);
        EXPECT_EQ(tune.nextColumn, expected.nextColumn);
        EXPECT_EQ(tune.noteOctave, expected.noteOctave);
        EXPECT_EQ(tune.runningOctave, expected.runningOctave);
        EXPECT_EQ(tune.currentLine, expected.currentLine);
        for (int column = 0; column <= kMaxColumnIndex; ++column) {
            const auto c = static_cast<float>(column);
            EXPECT_EQ(tune.codeSnapshots[c], "");
            for (int l = 0; l <= kTabLines; ++l) {
                EXPECT_EQ(tune.cellGrid(c, static_cast<float>(l)),
                          expected.cellGrid(c, static_cast<float>(l)));
                EXPECT_EQ(tune.fretGrid(c, static_cast<float>(l)),
                          expected.fretGrid(c, static_cast<float>(l)));
            }
        }
    }
}

TEST(TabTuneTest, TheFirstNoteTheEditorCannotTypeIsFound) {
    const TuneNote fret21 = typed(1, 21);
    TuneNote dropD = typed(6, 0);
    dropD.source.pitch = 2;
    EXPECT_EQ(firstNoteTheEditorCannotType({typed(1, 20), typed(6, 0)}), std::nullopt);
    EXPECT_EQ(firstNoteTheEditorCannotType({typed(3, 2), fret21, dropD}), fret21.source);
    EXPECT_EQ(firstNoteTheEditorCannotType({typed(3, 2), dropD, fret21}), dropD.source);
    EXPECT_EQ(firstNoteTheEditorCannotType({}), std::nullopt);
}

}  // namespace
}  // namespace plectra
