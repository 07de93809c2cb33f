// New: the reset of the tune and its progress screen.
#include <gtest/gtest.h>

#include <string>

#include "tune_test_support.h"

namespace plectra {
namespace {

using testing::rowText;
using testing::rowTrimmed;
using tunetest::TuneTest;

// Dirties a whole tune and checks what New puts back, what it leaves alone and what it shows
// meanwhile. The fixture marks the fields so that a reset value can't be mistaken for a leftover
// one. The other tests look at the console, the pictures the terminal received, and the code text
// of the first note entered after a reset.
class NewTuneTest : public TuneTest {
  protected:
    // Fills every field and every array element, index 0 included, with something else.
    void scribbleOverEverything() {
        tune.nextColumn = 17;
        tune.currentLine = 2;
        tune.codeText = "g++e";
        tune.noteOctave = 4;
        tune.runningOctave = 3;
        for (int column = 0; column <= kMaxColumnIndex; ++column) {
            const auto c = static_cast<float>(column);
            tune.codeSnapshots[c] = "s" + std::to_string(column);
            for (int line = 0; line <= kTabLines; ++line) {
                const auto l = static_cast<float>(line);
                tune.fretGrid(c, l) = 9;
                tune.cellGrid(c, l) = "x";
            }
        }
        tune.appendBuffer.assign(25, "old field");
        tune.appendCount = 12;
        tune.appendAnswer = "y";
        tune.lastTabName = "song";
        tune.lastCodeName = "play";
    }
};

// New, and the same reset without its progress screen.
TEST_F(NewTuneTest, ResetsTheTuneAndKeepsTheExportNames) {
    // Both passes scribble again first; otherwise resetTune would start from the tune newTune had
    // just cleared and prove nothing.
    for (const bool withScreen : {true, false}) {
        SCOPED_TRACE(withScreen ? "newTune" : "resetTune");
        scribbleOverEverything();
        if (withScreen) {
            newTune(tune, console);
        } else {
            resetTune(tune);
        }

        EXPECT_EQ(tune.nextColumn, 1.0f);
        EXPECT_EQ(tune.currentLine, 6.0f);
        EXPECT_EQ(tune.codeText, "");
        EXPECT_EQ(tune.noteOctave, 0.0f);
        EXPECT_EQ(tune.runningOctave, 0.0f);
        EXPECT_EQ(tune.appendCount, 0.0f);
        EXPECT_TRUE(tune.appendBuffer.empty());
        for (int column = 1; column <= kMaxColumnIndex; ++column) {
            EXPECT_EQ(snapshot(column), "") << "column " << column;
            for (int line = 1; line <= kTabLines; ++line) {
                EXPECT_EQ(fret(column, line), 0.0f) << column << "/" << line;
                EXPECT_EQ(cell(column, line), "") << column << "/" << line;
            }
        }
        // Index 0 is never touched.
        EXPECT_EQ(snapshot(0), "s0");
        EXPECT_EQ(cell(0, 3), "x");
        EXPECT_EQ(cell(3, 0), "x");
        EXPECT_EQ(fret(0, 0), 9.0f);
        // Only the append count and buffer are cleared; the last answer and both file names
        // outlive the reset.
        EXPECT_EQ(tune.appendAnswer, "y");
        EXPECT_EQ(tune.lastTabName, "song");
        EXPECT_EQ(tune.lastCodeName, "play");
    }
}

TEST_F(NewTuneTest, TheLastProgressPictureIsPresentedOnce) {
    const std::size_t before = terminal.presented().size();
    newTune(tune, console);
    // Fatal on a mismatch, since back() below needs a presented picture to exist.
    ASSERT_EQ(terminal.presented().size(), before + 1);
    const Screen& shown = terminal.presented().back();
    EXPECT_EQ(rowTrimmed(shown, 1), "please wait, reseting memory : 100 %");
    EXPECT_EQ(rowTrimmed(shown, 2), "");
}

TEST_F(NewTuneTest, OctaveBookkeepingStartsOver) {
    // These two notes leave the running octave at 1. If New kept it, the e of octave 2 below would
    // get a single "+" instead of "++".
    enterNote(1, 20);
    enterNote(2, 0);
    newTune(tune, console);
    enterNote(1, 0);  // octave number 2
    EXPECT_EQ(tune.codeText, "++e");
    EXPECT_EQ(tune.nextColumn, 2.0f);
    EXPECT_EQ(cell(1, 1), "0");
    EXPECT_EQ(cell(2, 1), "");
}

TEST_F(NewTuneTest, ProgressScreenEndsAtOneHundredPercentInTheCurrentColours) {
    console.setColours(2, 0);
    console.moveCursor(20, 5);
    // The text lands below row 1, where the loop over the remaining rows finds it if the screen
    // isn't cleared.
    console.printText("left over");
    const int waitsBefore = terminal.waitCount();
    newTune(tune, console);

    const Screen& screen = console.screen();
    EXPECT_EQ(rowTrimmed(screen, 1), "please wait, reseting memory : 100 %");
    for (int row = 2; row <= kRows; ++row) EXPECT_EQ(rowTrimmed(screen, row), "") << row;
    EXPECT_EQ(screen.cursorRow, 2);
    EXPECT_EQ(screen.cursorColumn, 1);
    EXPECT_EQ(screen.at(1, 1).attribute, Attribute::make(2, 0, false));
    EXPECT_EQ(console.colours(), Attribute::make(2, 0, false));
    // New runs through without waiting for a key.
    EXPECT_EQ(terminal.waitCount(), waitsBefore);
}

}  // namespace
}  // namespace plectra
