// Taking the last note back.
#include <gtest/gtest.h>

#include <string>

#include "tune_test_support.h"

namespace plectra {
namespace {

using testing::rowText;
using tunetest::boxText;
using tunetest::boxTextInBoxColours;
using tunetest::kPlainColours;
using tunetest::TuneTest;

// Everything a cancel may touch, to show that a refusal changes nothing.
struct Observed {
    std::string code;
    float nextColumn;
    float runningOctave;
    float noteOctave;
    float currentLine;
    std::string cells;
    std::string snapshots;
    std::string frets;

    friend bool operator==(const Observed&, const Observed&) = default;
};

class CancelTest : public TuneTest {
  protected:
    Observed observe() const {
        Observed o{tune.codeText,
                   tune.nextColumn,
                   tune.runningOctave,
                   tune.noteOctave,
                   tune.currentLine,
                   "",
                   "",
                   ""};
        for (int column = 0; column <= kMaxColumnIndex; ++column) {
            o.snapshots += snapshot(column) + "|";
            for (int line = 0; line <= kTabLines; ++line) {
                o.cells += cell(column, line) + "|";
                o.frets += std::to_string(fret(column, line)) + "|";
            }
        }
        return o;
    }

    // A cancel that must be refused: the message, one key wait, no change.
    void expectRefused() {
        const Observed before = observe();
        terminal.recordScreens(true);
        cancel("k");
        ASSERT_FALSE(terminal.shownAtWait().empty());
        const Screen& shown = terminal.shownAtWait().back();
        EXPECT_EQ(boxText(shown, 23), "Sorry,it's impossible. ");
        EXPECT_TRUE(boxTextInBoxColours(shown, 22));
        EXPECT_EQ(rowText(shown, 11)[53], '\xBA');
        terminal.recordScreens(false);
        EXPECT_EQ(console.colours(), kPlainColours);
        EXPECT_TRUE(observe() == before);
    }

    void expectColumnEmpty(int column) {
        for (int line = 1; line <= kTabLines; ++line) {
            EXPECT_EQ(cell(column, line), "") << "column " << column << " line " << line;
        }
    }
};

TEST_F(CancelTest, RefusedWithNoNotes) {
    expectRefused();
}

TEST_F(CancelTest, FirstNoteCannotBeTakenBack) {
    enterNote(6, 3);
    expectRefused();
    EXPECT_EQ(tune.codeText, "g");
}

TEST_F(CancelTest, AfterThreeNotesTwoCancelsSucceedAndTheThirdIsRefused) {
    enterNote(6, 3);  // g
    enterNote(1, 0);  // ++e
    enterNote(5, 4);  // -c#
    ASSERT_EQ(tune.codeText, "g++e-c#");

    cancel();
    EXPECT_EQ(tune.codeText, "g++e");
    EXPECT_EQ(tune.nextColumn, 3.0f);
    EXPECT_EQ(tune.runningOctave, 2.0f);
    EXPECT_EQ(tune.noteOctave, 1.0f);  // left as the last entered note set it
    expectColumnEmpty(3);
    EXPECT_EQ(fret(3, 5), 4.0f);  // the fret grid keeps the cancelled fret
    EXPECT_EQ(snapshot(3), "g++e");
    EXPECT_EQ(cell(2, 1), "0");
    EXPECT_EQ(console.colours(), kPlainColours);

    cancel();
    EXPECT_EQ(tune.codeText, "g");
    EXPECT_EQ(tune.nextColumn, 2.0f);
    EXPECT_EQ(tune.runningOctave, 0.0f);
    expectColumnEmpty(2);
    EXPECT_EQ(cell(1, 6), "3");

    expectRefused();

    // A new note fills the emptied column and is counted from the restored octave.
    enterNote(4, 0);  // d, octave number 1
    EXPECT_EQ(tune.codeText, "g+d");
    EXPECT_EQ(tune.nextColumn, 3.0f);
    EXPECT_EQ(cell(2, 4), "0");
    EXPECT_EQ(snapshot(2), "g");
}

TEST_F(CancelTest, AfterTheTopNoteTheNextNoteIsCountedFromWhereZztStands) {
    enterNote(6, 3);   // g
    enterNote(1, 20);  // ++++c: ZZT climbs only three octaves
    enterNote(4, 0);   // --d
    ASSERT_EQ(tune.codeText, "g++++c--d");
    cancel();
    EXPECT_EQ(tune.codeText, "g++++c");
    EXPECT_EQ(tune.runningOctave, 3.0f);
    enterNote(6, 0);
    EXPECT_EQ(tune.codeText, "g++++c---e");
}

TEST_F(CancelTest, TextThatLeftZztBelowTheStartCountsTheNextNoteFromZero) {
    // Only a tune file written before the top note was handled gives such a text: ZZT ends it
    // one octave below where it started.
    enterNote(6, 3);
    tune.codeSnapshots[1.0f] = "g++e-c#+++c----e";
    cancel();
    EXPECT_EQ(tune.codeText, "g++e-c#+++c----e");
    EXPECT_EQ(tune.runningOctave, 0.0f);
    enterNote(6, 12);
    EXPECT_EQ(tune.codeText, "g++e-c#+++c----e+e");
}

TEST_F(CancelTest, AtTheLimitTheLastTwoColumnsGo) {
    std::string before29;
    for (int column = 1; column <= 29; ++column) {
        if (column == 29) before29 = tune.codeText;
        enterNote(column % 2 == 0 ? 1 : 6, column % 21);
    }
    enterNote(3, 9, "ab");   // the 30th note brings the limit messages
    enterNote(2, 20, "ab");  // and so does a 31st
    ASSERT_EQ(tune.nextColumn, 30.0f);

    cancel();
    EXPECT_EQ(tune.nextColumn, 29.0f);
    EXPECT_EQ(tune.codeText, before29);
    expectColumnEmpty(29);
    expectColumnEmpty(30);
    EXPECT_EQ(fret(30, 2), 20.0f);
    EXPECT_EQ(tune.runningOctave, static_cast<float>(tunetest::playLikeZzt(before29).octave - 3));
    EXPECT_EQ(cell(28, 1), "7");

    // The next note takes column 29 and leaves column 30 empty for the one after.
    enterNote(5, 2);
    EXPECT_EQ(tune.nextColumn, 30.0f);
    EXPECT_EQ(cell(29, 5), "2");
    expectColumnEmpty(30);
    enterNote(5, 3, "ab");
    EXPECT_EQ(cell(30, 5), "3");
}

TEST_F(CancelTest, WithTwentyNineNotesColumn30StaysEmpty) {
    for (int column = 1; column <= 29; ++column) enterNote(6, column % 8);
    ASSERT_EQ(tune.nextColumn, 30.0f);
    const std::string before29 = snapshot(29);
    cancel();
    EXPECT_EQ(tune.nextColumn, 29.0f);
    EXPECT_EQ(tune.codeText, before29);
    expectColumnEmpty(29);
    expectColumnEmpty(30);
    EXPECT_EQ(cell(28, 6), "4");
}

}  // namespace
}  // namespace plectra
