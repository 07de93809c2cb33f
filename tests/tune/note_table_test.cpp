// Tab positions to note names and octave numbers.
#include "tune/note_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/program_end.h"
#include "tune/tune_errors.h"
#include "tune_test_support.h"

namespace plectra {
namespace {

using tunetest::tabPitch;

// Every position against the pitch of a guitar in standard tuning: the name is the pitch class,
// and octave number 0 is the octave (c to b) of the low E string, E2.
TEST(NoteTableTest, EveryPositionIsThePitchOfStandardTuning) {
    const std::array<std::string, 12> names = {"c",  "c#", "d",  "d#", "e",  "f",
                                               "f#", "g",  "g#", "a",  "a#", "b"};
    // Counts the positions visited, so a loop that ran short can't pass unnoticed: 6 lines of 21
    // frets make 126.
    int checked = 0;
    for (int line = 1; line <= 6; ++line) {
        for (int fret = 0; fret <= 20; ++fret) {
            const int pitch = tabPitch(line, fret);
            const Note note = lookupNote(line, fret);
            EXPECT_EQ(note.name, names[static_cast<std::size_t>(pitch % 12)])
                << "line " << line << " fret " << fret;
            EXPECT_EQ(note.octave, pitch / 12 - 1 - 2) << "line " << line << " fret " << fret;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 126);
}

TEST(NoteTableTest, PositionsToCheckAgainst) {
    struct Case {
        int line;
        int fret;
        const char* name;
        int octave;
    };
    const Case cases[] = {
        {1, 0, "e", 2},  {1, 7, "b", 2},  {1, 8, "c", 3},  {1, 20, "c", 4}, {2, 0, "b", 1},
        {2, 1, "c", 2},  {3, 4, "b", 1},  {3, 5, "c", 2},  {4, 10, "c", 2}, {4, 20, "a#", 2},
        {5, 2, "b", 0},  {5, 3, "c", 1},  {5, 19, "e", 2}, {5, 20, "f", 2}, {6, 0, "e", 0},
        {6, 12, "e", 1}, {6, 20, "c", 2}, {6, 5, "a", 0},  {5, 0, "a", 0},  {2, 5, "e", 2},
        {1, 12, "e", 3},
    };
    for (const Case& c : cases) {
        const Note note = lookupNote(c.line, c.fret);
        EXPECT_EQ(note.name, c.name) << "line " << c.line << " fret " << c.fret;
        EXPECT_EQ(note.octave, c.octave) << "line " << c.line << " fret " << c.fret;
    }
}

TEST(NoteTableTest, OctaveExtremesOccurOnlyAtTheirPositions) {
    for (int line = 1; line <= 6; ++line) {
        for (int fret = 0; fret <= 20; ++fret) {
            const int octave = lookupNote(line, fret).octave;
            // Comparing two conditions checks both directions: the position has the octave, and no
            // other position does.
            EXPECT_EQ(octave == 4, line == 1 && fret == 20) << line << "/" << fret;
            EXPECT_EQ(octave == 0, (line == 5 && fret <= 2) || (line == 6 && fret <= 7))
                << line << "/" << fret;
        }
    }
}

TEST(NoteTableTest, PositionOffTheTableIsIndexError9) {
    // Lines and frets are each tried just below and just above their range. Fret 21 does have a
    // pitch, but the table stops at 20.
    const std::array<std::array<int, 2>, 6> positions = {
        {{0, 0}, {7, 0}, {-1, 3}, {1, 21}, {6, -1}, {100, 100}}};
    for (const auto& [line, fret] : positions) {
        try {
            lookupNote(line, fret);
            // Without this, a lookup that returned normally would pass, as the checks stand in the
            // catch block.
            ADD_FAILURE() << "no error for line " << line << " fret " << fret;
        } catch (const FatalError& error) {
            EXPECT_EQ(error.errorNumber, errors::kSubscriptOutOfRange);
            EXPECT_EQ(error.location, locations::kNoteTable);
        }
    }
}

// The pitch numbers behind the table: the open strings and the note of any pitch, below 0 too.
TEST(NoteTableTest, PitchesOfOpenStringsAndNotesOfPitches) {
    const std::array<int, 6> openPitches = {28, 23, 19, 14, 9, 4};
    for (int line = 1; line <= 6; ++line) {
        EXPECT_EQ(openStringPitch(line), openPitches[static_cast<std::size_t>(line - 1)]);
        for (int fret = 0; fret <= 20; ++fret) {
            const Note fromPitch = noteOfPitch(openStringPitch(line) + fret);
            const Note fromTable = lookupNote(line, fret);
            EXPECT_EQ(fromPitch.name, fromTable.name);
            EXPECT_EQ(fromPitch.octave, fromTable.octave);
        }
    }
    struct Case {
        int pitch;
        const char* name;
        int octave;
    };
    // Below 0 the octave must round down, while C++ division rounds toward zero: -1 / 12 is 0, yet
    // pitch -1 is the b of octave -1. -12 is still the c of that octave, and -13 drops to -2.
    const Case cases[] = {{0, "c", 0},   {11, "b", 0},   {12, "c", 1},   {52, "e", 4},
                          {-1, "b", -1}, {-2, "a#", -1}, {-12, "c", -1}, {-13, "b", -2}};
    for (const Case& c : cases) {
        const Note note = noteOfPitch(c.pitch);
        EXPECT_EQ(note.name, c.name) << c.pitch;
        EXPECT_EQ(note.octave, c.octave) << c.pitch;
    }
    EXPECT_THROW(openStringPitch(0), FatalError);
    EXPECT_THROW(openStringPitch(7), FatalError);
}

}  // namespace
}  // namespace plectra
