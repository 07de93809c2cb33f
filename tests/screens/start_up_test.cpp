// The title screen, the main menu and the farewell, driven through the whole program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/program_end.h"
#include "testing/scenario.h"

namespace plectra {
namespace {

using testing::RunEnd;
using testing::Scenario;

// Compared with the whole of row 1, so the space before the question mark counts.
const std::string kComplaint = "I asked you to press 1, 2 or 3. Too difficult for you ?";

// The frame is made of the double-line characters of code page 437. Each full row is 78 columns
// wide, a corner or side at both ends and 76 characters between.
TEST(TitleScreenTest, RowsOneToFiveAndTheirColours) {
    Scenario s;
    ASSERT_EQ(s.run(), RunEnd::scriptRanOut);  // waits at the title screen
    EXPECT_EQ(s.row(1), "\xC9" + std::string(76, '\xCD') + "\xBB");
    EXPECT_EQ(s.row(3), "\xBA" + std::string(76, ' ') + "\xBA");
    EXPECT_EQ(s.row(5), "\xC8" + std::string(76, '\xCD') + "\xBC");
    const std::string row2 = s.row(2);
    // Guards the pieces cut out below, since substr throws when its start lies beyond the end of
    // the text.
    ASSERT_EQ(row2.size(), 78u);
    // Offsets in the string count from 0 and screen columns from 1: offset 16 with length 14 is
    // columns 17 to 30, the same stretch as the second colour span of row 2.
    EXPECT_EQ(row2.substr(16, 14), " *----------->");
    // The first nine characters of this stretch are left unchecked; the remaining twelve end it at
    // column 51.
    EXPECT_EQ(row2.substr(30, 21).substr(9), " presents : ");
    EXPECT_EQ(row2.substr(51, 13), "<-----------*");
    EXPECT_EQ(row2.back(), '\xBA');
    const std::string row4 = s.row(4);
    ASSERT_EQ(row4.size(), 78u);
    EXPECT_EQ(row4.substr(16, 18), " *---------------<");
    EXPECT_EQ(row4.substr(34, 13), "\x0E  PLECTRA  \x0E");
    EXPECT_EQ(row4.substr(47, 17), ">---------------*");
    EXPECT_EQ(row4.back(), '\xBA');

    struct Span {
        int row;
        int first;
        int last;
        int colour;
    };
    // Row, first column, last column and colour, with both columns included. The spans of a row
    // join without a gap from 1 to 78, so each cell of rows 1, 2, 4 and 5 is checked once.
    const Span spans[] = {{1, 1, 78, 7},  {2, 1, 16, 7},  {2, 17, 30, 2}, {2, 31, 51, 4},
                          {2, 52, 64, 2}, {2, 65, 78, 7}, {4, 1, 16, 7},  {4, 17, 34, 3},
                          {4, 35, 47, 4}, {4, 48, 64, 3}, {4, 65, 78, 7}, {5, 1, 78, 7}};
    for (const Span span : spans) {
        for (int column = span.first; column <= span.last; ++column) {
            EXPECT_EQ(s.foreground(span.row, column), span.colour)
                << "row " << span.row << " column " << column;
        }
    }
    // Credits: the address lines start at column 15, and the cursor waits on row 20.
    for (int row = 11; row <= 14; ++row) {
        EXPECT_EQ(s.row(row).find_first_not_of(' '), 14u) << "row " << row;
    }
    EXPECT_EQ(s.row(6), "");
    EXPECT_EQ(s.row(15), "");
    // A line of 80 characters would fill the row and could carry the cursor on to the next, moving
    // everything below it.
    for (int row = 7; row <= 19; ++row) EXPECT_LT(s.row(row).size(), 80u);
    EXPECT_EQ(s.screen().cursorRow, 20);
    EXPECT_EQ(s.screen().cursorColumn, 1);
}

// The keys are picked for the trace they would leave if passed on: the 1 would stand after the
// question mark, and Enter would count as an empty answer and push the prompt down with the
// complaint. F1 and Up cover keys that have no character.
TEST(TitleScreenTest, AnyKeyContinuesAndDoesNotReachTheMenu) {
    for (const Key& key : {keys::character('1'), keys::extended(keys::kF1),
                           keys::extended(keys::kUp), keys::character('\r')}) {
        Scenario s;
        s.terminal.press(key);
        ASSERT_EQ(s.run(), RunEnd::scriptRanOut);
        EXPECT_EQ(s.row(7), "your choice :");
        EXPECT_EQ(s.row(8), "?");  // the menu's entry is still empty
    }
}

TEST(MainMenuTest, LayoutOnRowsOneToEight) {
    Scenario s;
    s.terminal.type(" ");
    ASSERT_EQ(s.run(), RunEnd::scriptRanOut);
    EXPECT_EQ(s.row(1).rfind("Plectra", 0), 0u);
    EXPECT_EQ(s.row(2), "");
    EXPECT_EQ(s.row(3), "- 1 *------> New");
    EXPECT_EQ(s.row(4), "- 2 *------> Load");
    EXPECT_EQ(s.row(5), "- 3 *------> Quit");
    EXPECT_EQ(s.row(6), "");
    EXPECT_EQ(s.row(7), "your choice :");
    EXPECT_EQ(s.row(8), "?");
    EXPECT_EQ(s.screen().cursorRow, 8);
    // The question mark is in column 1 and a blank follows it, which the row's text does not show.
    EXPECT_EQ(s.screen().cursorColumn, 3);
    for (int column = 1; column <= 20; ++column) EXPECT_EQ(s.foreground(3, column), 7);
}

// The answer is compared as text, not as a number, so 01 is refused. Leading blanks are dropped
// but a trailing one is kept, and a comma ends the answer: "1,3" counts as 1.
TEST(MainMenuTest, AnswersThatStartANewTuneAndAnswersThatComplain) {
    struct Case {
        const char* answer;
        bool startsNew;
    };
    const Case cases[] = {{"1", true},   {" 1", true},   {"1,3", true}, {"1 ", false},
                          {"01", false}, {"one", false}, {"", false},   {"4", false}};
    for (const Case c : cases) {
        Scenario s;
        // The space in front is the key for the title screen and not part of the answer.
        s.terminal.type(std::string(" ") + c.answer + "\r");
        ASSERT_EQ(s.run(), RunEnd::scriptRanOut) << c.answer;
        if (c.startsNew) {
            EXPECT_EQ(s.row(14), "Zzt code : #PLAY") << "answer '" << c.answer << "'";
            EXPECT_EQ(s.tune.currentLine, 6.0f);
        } else {
            EXPECT_EQ(s.row(1), kComplaint) << "answer '" << c.answer << "'";
            // The complaint and an empty row push the menu down by two: its title from row 1 to 3,
            // the prompt from 7 to 9 and the entry from 8 to 10.
            EXPECT_EQ(s.row(3).rfind("Plectra", 0), 0u);
            EXPECT_EQ(s.row(9), "your choice :");
            EXPECT_EQ(s.row(10), "?");
        }
    }
}

// The screen after the second wrong answer must equal that after the first. If complaints piled
// up, the entry would no longer be on row 10.
TEST(MainMenuTest, ComplaintIsCyanAndShownOnceAfterTwoWrongAnswers) {
    Scenario s;
    s.terminal.type(" one\rtwo\r");
    ASSERT_EQ(s.run(), RunEnd::scriptRanOut);
    EXPECT_EQ(s.row(1), kComplaint);
    EXPECT_EQ(s.row(2), "");
    EXPECT_EQ(s.row(5), "- 1 *------> New");
    EXPECT_EQ(s.row(10), "?");
    for (std::size_t column = 1; column <= kComplaint.size(); ++column) {
        EXPECT_EQ(s.foreground(1, static_cast<int>(column)), 3);
    }
    // The cyan must end with the complaint, leaving the menu in its usual colour 7.
    EXPECT_EQ(s.foreground(5, 1), 7);
    EXPECT_EQ(s.row(11), "");
}

TEST(FarewellTest, ChoiceThreeLeavesOneCyanLineAndEndsTheProgram) {
    Scenario s;
    s.terminal.type(" 3\r");
    ASSERT_EQ(s.run(), RunEnd::programEnded);
    EXPECT_EQ(s.exitStatus(), kExitFarewell);
    const std::string line = s.row(1);
    EXPECT_NE(line.find("Plectra"), std::string::npos);
    EXPECT_LT(line.size(), 80u);
    for (std::size_t column = 1; column <= line.size(); ++column) {
        EXPECT_EQ(s.foreground(1, static_cast<int>(column)), 3);
    }
    // The menu must be gone, so every row below the farewell is checked down to the last, row 25.
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(s.row(row), "") << "row " << row;
    EXPECT_EQ(s.screen().cursorRow, 2);
    EXPECT_EQ(s.screen().cursorColumn, 1);
    // The console is left in the farewell's colours, cyan on black, and not set back to 7.
    EXPECT_EQ(s.console.colours(), Attribute::make(3, 0, false));
}

// The credits, the menu's notice, the editor's title row and the farewell give the maker one
// name.
TEST(MakerTest, EveryTextThatNamesTheMakerNamesThePlectraProject) {
    const std::string maker = "Plectra project";
    struct Stop {
        std::string keys;  // typed after the title screen's key
        RunEnd end;
        std::vector<int> rows;  // the rows that name the maker
    };
    // Each stop starts the program afresh and halts at a different screen. The title screen names
    // the maker twice, the others once, and only the farewell ends the program.
    const std::vector<Stop> stops = {
        {"", RunEnd::scriptRanOut, {7, 11}},  // the title screen
        {" ", RunEnd::scriptRanOut, {1}},     // the menu
        {" 1\r", RunEnd::scriptRanOut, {1}},  // the editor after New
        {" 3\r", RunEnd::programEnded, {1}},  // the farewell
    };
    for (const Stop& stop : stops) {
        // Adds the keys to the message of a failure inside the loop, which would otherwise not
        // tell which stop it came from.
        SCOPED_TRACE("keys \"" + stop.keys + "\"");
        Scenario s;
        s.terminal.type(stop.keys);
        ASSERT_EQ(s.run(), stop.end);
        for (int row : stop.rows)
            EXPECT_NE(s.row(row).find(maker), std::string::npos) << s.row(row);
        // Finding the name on its rows does not rule out a different one elsewhere, so the whole
        // screen is searched for the word crew.
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(s.row(row).find("crew"), std::string::npos) << s.row(row);
        }
    }
}

TEST(BreakKeyTest, CtrlCEndsTheProgramAtAnyPrompt) {
    Scenario s;
    // The break arrives after the 1 but before Enter, so it must act on a half-typed line at once
    // and not wait for the answer to be finished.
    s.terminal.type(" 1\x03");
    ASSERT_EQ(s.run(), RunEnd::programEnded);
    EXPECT_EQ(s.exitStatus(), kExitBreak);
}

}  // namespace
}  // namespace plectra
