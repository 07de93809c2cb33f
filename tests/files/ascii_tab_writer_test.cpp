// The tune's tab as ordinary ASCII tab, for tunes as the editor makes them and as a hand-edited
// tune file can give them.
#include "files/ascii_tab_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace plectra {
namespace {

const std::string kLine = "\xC4";

// A tune with the cells of each column given top line first ("" for an empty cell).
TuneState tuneOf(const std::vector<std::array<std::string, 6>>& columns, float nextColumn) {
    TuneState tune;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        for (int line = 1; line <= 6; ++line) {
            tune.cellGrid(static_cast<float>(c + 1), static_cast<float>(line)) =
                columns[c][static_cast<std::size_t>(line - 1)];
        }
    }
    tune.nextColumn = nextColumn;
    return tune;
}

TEST(AsciiTabWriterTest, ColumnsAreAsWideAsTheirFretsAndOnlyFretsAreShown) {
    const std::array<std::string, 6> fretOnB = {kLine, "7", kLine, kLine, kLine, kLine};
    const std::array<std::string, 6> chord = {"12", kLine, "5", kLine, kLine, kLine};
    // Cells that no typed note gives: a word, three digits, a sign.
    const std::array<std::string, 6> odd = {"ab", "123", "-4", "9", kLine, kLine};
    const TuneState tune = tuneOf({fretOnB, chord, odd, {"", "", "", "", "", ""}}, 4);
    const AsciiTab tab = asciiTabOf(tune, "\n");
    EXPECT_EQ(tab.columns, 3);
    EXPECT_EQ(tab.text,
              "e|---12---|\n"
              "B|-7------|\n"
              "G|---5----|\n"
              "D|------9-|\n"
              "A|--------|\n"
              "E|--------|\n");
}

TEST(AsciiTabWriterTest, OnlyTheColumnsTheEditorShowsAreWritten) {
    const std::array<std::string, 6> fret = {"0", kLine, kLine, kLine, kLine, kLine};
    EXPECT_EQ(asciiTabOf(tuneOf({fret, fret, fret}, 2), "\r\n").columns, 2);
    EXPECT_EQ(asciiTabOf(tuneOf({fret, fret, fret}, 0), "\n").columns, 0);
    EXPECT_EQ(asciiTabOf(tuneOf({fret, fret, fret}, 2.4f), "\n").columns, 2);
    EXPECT_EQ(asciiTabOf(tuneOf({fret}, 1000), "\n").columns, 1);
    EXPECT_EQ(asciiTabOf(tuneOf({fret}, -5), "\n").text.substr(0, 5), "e|-|\n");
}

TEST(AsciiTabWriterTest, NotesOfACodeTextAreItsNoteLetters) {
    EXPECT_EQ(notesInCodeText(""), 0);
    EXPECT_EQ(notesInCodeText("g++e-c#+++c---e"), 5);
    EXPECT_EQ(notesInCodeText("qG#x+-t3."), 1);
}

}  // namespace
}  // namespace plectra
