// The pitch and chord rules behind the tab import: note names, tunings, the note at any fret,
// which notes a chord is played as, lengths from spacing, and the code text of the notes.
#include "tune/tab_music.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tune/note_table.h"
#include "tune/tab_tuning.h"
#include "tune_test_support.h"

namespace plectra {
namespace {

TEST(TabTuningTest, NoteNamesAsGuitaristsWriteThem) {
    const std::vector<std::pair<const char*, std::optional<int>>> cases = {
        {"c", 0},   {"E", 4},  {"e", 4},  {"F#", 6}, {"Bb", 10},  {"b", 11},  {"bb", 10},
        {"Cb", 11}, {"B#", 0}, {"H", {}}, {"", {}},  {"E#x", {}}, {"Ex", {}}, {"#", {}},
    };
    for (const auto& [name, pitchClass] : cases) EXPECT_EQ(pitchClassOf(name), pitchClass) << name;
}

TEST(TabTuningTest, AStringIsTunedToTheNearestPitchOfItsName) {
    // Six semitones down to five up from standard: drop D and C, B below the low E; F# above it.
    struct Case {
        int line;
        const char* name;
        int pitch;
    };
    const Case cases[] = {
        {6, "E", 4},  {6, "D", 2},   {6, "C", 0},  {6, "B", -1}, {6, "A#", -2},
        {6, "F#", 6}, {6, "A", 9},   {1, "E", 28}, {1, "D", 26}, {1, "A", 33},
        {4, "D", 14}, {4, "C#", 13}, {2, "B", 23}, {2, "A", 21},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openPitchNear(c.line, *pitchClassOf(c.name)), c.pitch) << c.line << c.name;
    }
    EXPECT_EQ(standardTuning().openPitches, (std::array<int, 6>{28, 23, 19, 14, 9, 4}));
}

TEST(TabTuningTest, TheNoteAtAFretIsTheNoteTablesUpTo20AndGoesOnTo24) {
    const Tuning standard = standardTuning();
    for (int line = 1; line <= 6; ++line) {
        for (int fret = 0; fret <= 20; ++fret) {
            const Note table = lookupNote(line, fret);
            const Note note = noteAtFret(standard, line, fret);
            EXPECT_EQ(note.name, table.name);
            EXPECT_EQ(note.octave, table.octave);
        }
        for (int fret = 21; fret <= 24; ++fret) {
            EXPECT_EQ(pitchAtFret(standard, line, fret), tunetest::tabPitch(line, fret) - 36);
        }
    }
    EXPECT_EQ(noteAtFret(standard, 1, 24).name, "e");
    EXPECT_EQ(noteAtFret(standard, 1, 24).octave, 4);
}

TabNote note(int line, int pitch) {
    return TabNote{line, 0, pitch, 1};
}

TEST(TabMusicTest, AChordIsPlayedAsItsTopItsBottomOrAllLowToHigh) {
    TabMoment chord;
    chord.notes = {note(1, 28), note(2, 24), note(3, 28), note(5, 12)};
    EXPECT_EQ(notesPlayed(chord, ChordChoice::top), (std::vector<TabNote>{note(1, 28)}));
    EXPECT_EQ(notesPlayed(chord, ChordChoice::bottom), (std::vector<TabNote>{note(5, 12)}));
    // A unison is played lower string first.
    EXPECT_EQ(notesPlayed(chord, ChordChoice::arpeggio),
              (std::vector<TabNote>{note(5, 12), note(2, 24), note(3, 28), note(1, 28)}));
    EXPECT_TRUE(notesPlayed(TabMoment{}, ChordChoice::top).empty());
}

// Moments of single notes with the spacings given (0 ends a system).
std::vector<TabMoment> spaced(const std::vector<int>& spacings) {
    std::vector<TabMoment> moments;
    for (int columns : spacings) moments.push_back(TabMoment{{note(1, 28)}, columns});
    return moments;
}

std::vector<int> ticksOf(const std::vector<TuneNote>& notes) {
    std::vector<int> ticks;
    for (const TuneNote& tuneNote : notes) ticks.push_back(tuneNote.ticks);
    return ticks;
}

TEST(TabMusicTest, SpacingIsTheNearestDoublingOfTheSmallestGap) {
    // 2 is the smallest: 3 is 1.5 times it (one doubling, to the nearest), 5 is 2.5 (one), 6 is
    // 3 (two), 64 is far past a w; a system's last note lasts as long as the one before it,
    // and a system of one note the base length.
    const std::vector<TabMoment> moments = spaced({2, 3, 5, 6, 64, 0, 0, 4, 0});
    EXPECT_EQ(ticksOf(tuneNotes(moments, ChordChoice::top, 1)),
              (std::vector<int>{1, 2, 2, 4, 32, 32, 1, 2, 2}));
    EXPECT_EQ(ticksOf(tuneNotes(moments, ChordChoice::top, 8)),
              (std::vector<int>{8, 16, 16, 32, 32, 32, 8, 16, 16}));
    EXPECT_EQ(ticksOf(tuneNotes(moments, ChordChoice::top, std::nullopt)),
              (std::vector<int>(9, 0)));
    EXPECT_EQ(ticksOf(tuneNotes(spaced({0, 0}), ChordChoice::top, 2)), (std::vector<int>{2, 2}));
}

TEST(TabMusicTest, CodeTextByTheEditorsOctaveRuleWithLengthsWhereTheyChange) {
    struct Case {
        std::vector<int> pitches;
        std::vector<int> ticks;
        const char* code;
    };
    const std::vector<Case> cases = {
        {{}, {}, ""},
        {{7, 28, 13, 48, 4}, {0, 0, 0, 0, 0}, "g++e-c#+++c---e"},  // counted on from ZZT's octave 6
        {{48, 52, 4}, {0, 0, 0}, "++++c+e---e"},
        {{-1, 4, -2}, {0, 0, 0}, "-b+e-a#"},  // below the low E, in a lower tuning
        {{28, 28, 28, 28}, {1, 2, 2, 32}, "++eseewe"},
        {{28, 28}, {4, 4}, "i++ee"},
    };
    for (const Case& c : cases) {
        std::vector<TuneNote> notes;
        for (std::size_t i = 0; i < c.pitches.size(); ++i) {
            notes.push_back(TuneNote{note(1, c.pitches[i]), c.ticks[i]});
        }
        EXPECT_EQ(codeTextOf(notes), c.code);
    }
    for (char letter : std::string("tsiqhw")) {
        EXPECT_EQ(durationLetter(*durationOfLetter(letter)), letter);
    }
    EXPECT_EQ(durationOfLetter('x'), std::nullopt);
}

}  // namespace
}  // namespace plectra
