// The editor screen and the command loop, driven through the real program code.
#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "console/program_end.h"
#include "testing/scenario.h"
#include "tune/tune_commands.h"

namespace plectra {
namespace {

using testing::RunEnd;
using testing::Scenario;

const std::string kLine = "\xC4";
const std::string kRule(78, '\xCD');

// A scenario whose tune has just been reset by New.
class EditorTest : public ::testing::Test {
  protected:
    EditorTest() { newTune(s.tune, s.console); }

    // Runs the command loop on the keys typed so far, until it waits for more.
    void runKeys(const std::string& typed) {
        s.terminal.type(typed);
        ASSERT_EQ(s.runEditor(), RunEnd::scriptRanOut);
    }

    // Fills a tab column as a note would, without going through the fret prompt.
    void fillColumn(int column, int line, const std::string& fret) {
        for (int l = 1; l <= 6; ++l) {
            s.tune.cellGrid(static_cast<float>(column), static_cast<float>(l)) = kLine;
        }
        s.tune.cellGrid(static_cast<float>(column), static_cast<float>(line)) = fret;
    }

    Scenario s;
};

TEST_F(EditorTest, ScreenJustAfterNewRowByRow) {
    runKeys("");
    const std::string title = s.row(1);
    EXPECT_EQ(title.size(), 48u);
    EXPECT_EQ(title.substr(0, 21), std::string(21, ' '));
    EXPECT_EQ(title[21], '\x02');
    EXPECT_EQ(title[47], '\x02');
    EXPECT_EQ(title.substr(22, 25), " PLECTRA Plectra project ");
    for (int column = 22; column <= 48; ++column) EXPECT_EQ(s.foreground(1, column), 4);
    EXPECT_EQ(s.row(2), "");
    const char* labels = "ABCDEF";
    for (int line = 0; line < 6; ++line) {
        const std::string expected =
            std::string(1, labels[line]) + kLine + kLine + (line < 5 ? " " : "");
        EXPECT_EQ(s.screen().cursorRow, 24);
        EXPECT_EQ(testing::rowText(s.screen(), 3 + line).substr(0, expected.size()), expected);
        EXPECT_EQ(s.row(3 + line), std::string(1, labels[line]) + kLine + kLine);
        const int labelColour = line == 5 ? 2 : 7;
        EXPECT_EQ(s.foreground(3 + line, 1), labelColour) << "line " << labels[line];
        EXPECT_EQ(s.foreground(3 + line, 2), labelColour);
        EXPECT_EQ(s.foreground(3 + line, 3), 7);
    }
    for (int row = 9; row <= 13; ++row) EXPECT_EQ(s.row(row), "");
    EXPECT_EQ(testing::rowText(s.screen(), 14).substr(0, 17), "Zzt code : #PLAY ");
    EXPECT_EQ(s.foreground(14, 1), 3);
    EXPECT_EQ(s.row(15), "");
    EXPECT_EQ(s.row(16), "");
    EXPECT_EQ(s.row(17), kRule);
    EXPECT_EQ(s.row(23), kRule);
    EXPECT_EQ(s.foreground(17, 40), 2);
    EXPECT_EQ(s.foreground(23, 78), 2);
    EXPECT_EQ(s.row(18), " (N)ew        (S)ave          (L)oad          (Q)uit         (H)elp");
    EXPECT_EQ(s.row(20), " (A-F)choose line     (+/-)Line up/down     (X)put note       (M)cancel");
    EXPECT_EQ(s.row(22), " (P)rint zzt code      save (Z)zt code       sa(V)e tab     (W)ait !");
    EXPECT_EQ(testing::rowText(s.screen(), 18).find_last_not_of(' '), 66u);  // 68 with blank
    EXPECT_EQ(s.row(19), "");
    EXPECT_EQ(s.row(21), "");
    EXPECT_EQ(s.row(24), "");
    EXPECT_EQ(s.screen().cursorRow, 24);
    EXPECT_EQ(s.screen().cursorColumn, 1);
    EXPECT_EQ(s.console.colours(), Attribute::make(7, 0, false));
}

TEST_F(EditorTest, LegendKeyItemsAreMagentaAndTheirLettersStandAtTheirColumns) {
    runKeys("");
    struct Row {
        int row;
        std::vector<std::pair<int, int>> keySpans;  // the magenta items, leading blanks included
        std::vector<std::pair<int, std::string>> keyTexts;
        int width;
    };
    const Row rows[] = {
        {18,
         {{1, 4}, {15, 17}, {31, 33}, {47, 49}, {62, 64}},
         {{2, "(N)"}, {15, "(S)"}, {31, "(L)"}, {47, "(Q)"}, {62, "(H)"}},
         68},
        {20,
         {{1, 6}, {23, 27}, {45, 47}, {63, 65}},
         {{2, "(A-F)"}, {23, "(+/-)"}, {45, "(X)"}, {63, "(M)"}},
         71},
        {22,
         {{1, 4}, {29, 31}, {48, 50}, {56, 63}},
         {{2, "(P)"}, {29, "(Z)"}, {48, "(V)"}, {61, "(W)"}},
         68},
    };
    for (const Row& r : rows) {
        for (const auto& [column, text] : r.keyTexts) {
            EXPECT_EQ(s.row(r.row).substr(static_cast<size_t>(column - 1), text.size()), text);
        }
        for (int column = 1; column <= r.width; ++column) {
            bool isKey = false;
            for (const auto& [first, last] : r.keySpans) isKey |= column >= first && column <= last;
            EXPECT_EQ(s.foreground(r.row, column), isKey ? 5 : 7)
                << "row " << r.row << " column " << column;
        }
        EXPECT_EQ(s.background(r.row, 2), 0);
    }
}

TEST_F(EditorTest, LineKeysSelectAndStepTheCurrentLine) {
    struct Case {
        float before;
        const char* keys;
        float after;
    };
    const Case cases[] = {{6, "+", 6},
                          {1, "-", 1},
                          {3, "+", 4},
                          {3, "-", 2},
                          {5, "c", 3},
                          {1, "F", 6},
                          {6, "A", 1},
                          {2, "d", 4},
                          {0, "+", 1},
                          {0, "-", 1},
                          {2.5, "+", 3.5},
                          {4, "--+", 3},
                          {7, "-", 6},
                          // each key holds only its own end of the tab
                          {-5, "+", -4},
                          {-0.5, "+", 0.5},
                          {10, "-", 9},
                          {8, "-", 7},
                          {7, "+", 6}};
    for (const Case c : cases) {
        s.tune.currentLine = c.before;
        runKeys(c.keys);
        EXPECT_EQ(s.tune.currentLine, c.after) << c.before << " then " << c.keys;
    }
}

TEST_F(EditorTest, SelectedLabelIsGreenAndNoLabelForLineOutsideOneToSix) {
    for (float line : {1.0f, 4.0f, 0.0f, 2.5f, 9.0f}) {
        s.tune.currentLine = line;
        runKeys("");
        for (int k = 1; k <= 6; ++k) {
            const bool selected = static_cast<float>(k) == line;
            EXPECT_EQ(s.foreground(2 + k, 1), selected ? 2 : 7) << "line " << line;
        }
    }
}

TEST_F(EditorTest, KeysOutsideTheTableOnlyRedraw) {
    s.terminal.press(keys::extended(keys::kUp));
    s.terminal.press(keys::extended(keys::kF5));
    s.terminal.press(keys::extended(keys::kDelete));
    s.terminal.type("g1 \r\x1b");
    const float line = s.tune.currentLine;
    runKeys("");
    EXPECT_EQ(s.tune.currentLine, line);
    EXPECT_EQ(s.tune.nextColumn, 1.0f);
    EXPECT_EQ(s.terminal.waitCount(), 9);  // one wait per key, plus the last
}

TEST_F(EditorTest, ConfirmationAnswers) {
    struct Case {
        const char* answer;
        bool quits;
    };
    const Case cases[] = {{"Y", true}, {" y", true}, {"y,x", true}, {"y", true}};
    for (const Case c : cases) {
        Scenario q;
        q.terminal.type(std::string("q") + c.answer + "\r");
        ASSERT_EQ(q.runEditor(), RunEnd::programEnded) << c.answer;
        EXPECT_EQ(q.exitStatus(), kExitFarewell);
    }
    for (const char* repeated : {"yes", "no", "y ", ""}) {
        Scenario q;
        q.terminal.type(std::string("q") + repeated + "\r");
        ASSERT_EQ(q.runEditor(), RunEnd::scriptRanOut);
        // Asked again: the box stands anew with an empty answer.
        EXPECT_EQ(q.row(11).substr(29), "\xBAsure (y/n) ?           \xBA") << repeated;
        EXPECT_EQ(q.foreground(11, 31), 14);
        EXPECT_EQ(q.background(11, 31), 4);
    }
}

TEST_F(EditorTest, NewAfterYesResetsAndNoKeepsTheTune) {
    s.tune.nextColumn = 3;
    s.tune.codeText = "gab";
    runKeys("nN\r");
    EXPECT_EQ(s.tune.codeText, "gab");
    EXPECT_EQ(s.console.colours(), Attribute::make(7, 0, false));
    runKeys("ny\r");
    EXPECT_EQ(s.tune.codeText, "");
    EXPECT_EQ(s.tune.nextColumn, 1.0f);
    EXPECT_EQ(s.row(3), "A" + kLine + kLine);
}

TEST_F(EditorTest, QuitWithYesShowsTheFarewell) {
    s.terminal.type("Qy\r");
    ASSERT_EQ(s.runEditor(), RunEnd::programEnded);
    EXPECT_EQ(s.exitStatus(), kExitFarewell);
    EXPECT_NE(s.row(1).find("Plectra"), std::string::npos);
    EXPECT_EQ(s.row(3), "");
}

TEST_F(EditorTest, WaitDrawsPicturesUntilAKeyWhichIsNotACommand) {
    s.terminal.setIdlePolls(500);
    runKeys("wq");  // the "q" ends the pictures and is not taken as Quit
    EXPECT_EQ(s.terminal.pollCount(), 501);
    EXPECT_EQ(s.row(17), kRule);  // the editor is drawn again
    EXPECT_EQ(s.row(11), "");     // no confirmation box
}

TEST_F(EditorTest, CodeTextLengthsMoveTheRowsBelow) {
    struct Case {
        std::size_t length;
        int codeRow;  // row where the code text starts
        int codeColumn;
        int firstRuleRow;  // the "═" row below the code text
    };
    const Case cases[] = {{62, 14, 18, 17}, {63, 14, 18, 18}, {64, 15, 1, 18},
                          {79, 15, 1, 18},  {80, 15, 1, 19},  {81, 14, 18, 18}};
    for (const Case c : cases) {
        s.tune.codeText = std::string(c.length, 'c');
        runKeys("");
        // Rows scroll off the top once the screen needs more than 23 rows.
        const int scrolled = c.firstRuleRow - 17;
        EXPECT_EQ(s.row(c.codeRow - scrolled).find("cc"), static_cast<size_t>(c.codeColumn - 1))
            << "length " << c.length;
        EXPECT_EQ(s.row(c.firstRuleRow - scrolled), kRule) << "length " << c.length;
        EXPECT_EQ(s.row(23), kRule) << "length " << c.length;
        EXPECT_EQ(s.screen().cursorRow, 24);
        if (scrolled > 0) {
            EXPECT_EQ(s.row(1).find('\x02'), std::string::npos) << "the title row scrolled off";
        }
    }
}

TEST_F(EditorTest, CodeTextOf63FillsRow14AndLeavesRow15Empty) {
    s.tune.codeText = std::string(63, 'd');
    runKeys("");
    // One row scrolled off: row 14 is now row 13.
    EXPECT_EQ(s.row(13), "Zzt code : #PLAY " + std::string(63, 'd'));
    EXPECT_EQ(s.row(14), "");
}

TEST_F(EditorTest, FullTabWithTwoDigitFretsTakesMoreRowsAndScrolls) {
    for (int column = 1; column <= 30; ++column) fillColumn(column, 1 + column % 6, "20");
    s.tune.nextColumn = 30;
    runKeys("");
    // A line: "A─" + 30 columns of "─" and a cell of one or two characters, + blank.
    // Lines with 5 two-digit frets are 2 + 30 * 2 + 5 + 1 = 68 wide: they fit one row each.
    EXPECT_EQ(s.row(23), kRule);
    EXPECT_EQ(s.row(17), kRule);
    EXPECT_EQ(s.row(3).size(), 67u);
    for (int column = 1; column <= 30; ++column) fillColumn(column, 1, "20");
    runKeys("");
    // Line A now holds 30 two-digit frets: 2 + 30 * 3 = 92 columns, so it takes two rows and
    // everything below moves down, the title row scrolling off the top.
    EXPECT_EQ(s.row(23), kRule);
    EXPECT_EQ(s.row(17), kRule);
    EXPECT_EQ(s.row(1), "");
    EXPECT_EQ(s.row(2).substr(0, 2), "A" + kLine);
    EXPECT_EQ(s.row(4).substr(0, 2), "B" + kLine);
}

}  // namespace
}  // namespace plectra

namespace plectra {
namespace {

TEST(EditorScenarioTest, WorkedExampleTypedThroughTheCommandLoop) {
    testing::Scenario s;
    s.terminal.type(" 1\r");                        // title, then New from the menu
    s.terminal.type("fx3\rAx0\rex4\rax20\rFX0\r");  // five notes on lines F, A, E, A, F
    ASSERT_EQ(s.run(), testing::RunEnd::scriptRanOut);
    EXPECT_EQ(s.row(14), "Zzt code : #PLAY g++e-c#+++c---e");
    EXPECT_EQ(s.tune.nextColumn, 6.0f);
    // Column 4 holds "20" on line A and "─" below it; each column is "─" plus its cell.
    const std::string line = "\xC4";
    EXPECT_EQ(s.row(3), "A" + line + line + line + line + "0" + line + line + line + "20" + line +
                            line + line);
    EXPECT_EQ(s.row(8), "F" + line + line + "3" + line + line + line + line + line + line + line +
                            "0" + line);
    EXPECT_EQ(s.foreground(8, 1), 2);  // line F is selected again
}

TEST(EditorScenarioTest, CancelThroughTheCommandLoopRestoresTheCodeText) {
    testing::Scenario s;
    s.terminal.type(" 1\rx3\rax5\rm");
    ASSERT_EQ(s.run(), testing::RunEnd::scriptRanOut);
    EXPECT_EQ(s.row(14), "Zzt code : #PLAY g");
    EXPECT_EQ(s.tune.nextColumn, 2.0f);
    s.terminal.type("m");  // the first note cannot be taken back
    ASSERT_EQ(s.runEditor(), testing::RunEnd::scriptRanOut);
    EXPECT_EQ(s.row(11).substr(30), "Sorry,it's impossible. \xBA");
}

}  // namespace
}  // namespace plectra
