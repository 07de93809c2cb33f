// The console's screen rules: writing, wrapping, the text window, print zones, colours, cursor.
#include "console/console.h"
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "console/program_end.h"
#include "testing/scripted_terminal.h"

namespace plectra {
namespace {

using testing::rowText;
using testing::rowTrimmed;
using testing::ScriptedTerminal;

// Drives a Console over a scripted terminal and checks the cells, cursor, colours and pending wrap
// it keeps. Rows and columns count from 1; rows 1 to 24 scroll as the text window while row 25
// stays. The fixture starts each test on a cleared screen, and tests that read keys put them in
// the terminal's queue before the reading call, which consumes them. Operations that end the
// program are recognised by the ProgramEnd exception.
class ConsoleTest : public ::testing::Test {
  protected:
    ConsoleTest() : console(terminal) { console.clearScreen(); }

    // Fills rows 1 to 24 with a letter per row, so scrolling shows which rows moved.
    void fillTextWindow() {
        for (int row = 1; row <= 24; ++row) {
            console.moveCursor(row, 1);
            // Row 1 gets 'a' and row 24 gets 'x'. A single letter leaves the cursor far from
            // column 80, so the filling itself never scrolls.
            console.printText(std::string(1, static_cast<char>('a' + row - 1)));
        }
        console.moveCursor(25, 1);
        console.printText("bottom");
    }

    int row() const { return console.screen().cursorRow; }
    int column() const { return console.screen().cursorColumn; }

    ScriptedTerminal terminal;
    Console console;
};

TEST_F(ConsoleTest, ClearScreenBlanksEveryCellInCurrentColoursAndHomesCursor) {
    // The colours are set before clearing because the blank cells must take them; the 'x' gives
    // the clearing something to erase.
    console.setColours(14, 4);
    console.printText("x");
    console.clearScreen();
    for (const Cell& cell : console.screen().cells) {
        ASSERT_EQ(cell.glyph, ' ');
        ASSERT_EQ(cell.attribute, Attribute::make(14, 4, false));
    }
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(column(), 1);
    EXPECT_FALSE(console.pendingWrap());
}

TEST_F(ConsoleTest, ItemThatDoesNotFitStartsNextRow) {
    console.moveCursor(5, 75);
    console.printText("abcdefghijk");  // 11 characters from column 75 would pass column 80
    // The item moves as a whole: no part of it is left on the row where it did not fit.
    EXPECT_EQ(rowText(console.screen(), 5), std::string(80, ' '));
    EXPECT_EQ(rowTrimmed(console.screen(), 6), "abcdefghijk");
    EXPECT_EQ(row(), 6);
    EXPECT_EQ(column(), 12);
}

TEST_F(ConsoleTest, ItemThatEndsAtColumn80Fits) {
    console.moveCursor(10, 75);
    // Six characters from column 75 end exactly at column 80, so the item stays. The cursor moves
    // on to row 11 at once, which is why the endLine below ends on row 12.
    console.printText("123456");
    EXPECT_EQ(rowText(console.screen(), 10).substr(74), "123456");
    EXPECT_EQ(row(), 11);
    EXPECT_EQ(column(), 1);
    console.endLine();  // leaves row 11 empty
    EXPECT_EQ(row(), 12);
    EXPECT_EQ(rowTrimmed(console.screen(), 11), "");
}

TEST_F(ConsoleTest, LongItemsAreNeverMovedAndWrapAtColumn80) {
    struct Case {
        int startColumn;
        int expectedRowTwoLength;
    };
    // An item of 81 characters fits on no row, so it starts where the cursor is. From column 1, 80
    // go on the first row and 1 on the second; from column 30, 51 and 30.
    for (const Case c : {Case{1, 1}, Case{30, 30}}) {
        console.clearScreen();
        console.moveCursor(1, c.startColumn);
        console.printText(std::string(81, '#'));
        EXPECT_EQ(rowText(console.screen(), 1).find('#'), static_cast<size_t>(c.startColumn - 1));
        EXPECT_EQ(rowTrimmed(console.screen(), 2).size(),
                  static_cast<size_t>(c.expectedRowTwoLength))
            << "start column " << c.startColumn;
    }
}

TEST_F(ConsoleTest, EmptyItemChangesNothing) {
    console.moveCursor(3, 80);
    console.printText("");
    EXPECT_EQ(row(), 3);
    EXPECT_EQ(column(), 80);
}

TEST_F(ConsoleTest, LastCellOfRow24SetsPendingWrapWithoutScrolling) {
    fillTextWindow();
    console.moveCursor(24, 80);
    console.printText("Z");
    // After the last cell the cursor already reports row 24, column 1, but the scroll is still
    // owed. Scrolling at once would lose row 1 before another character needs the room.
    EXPECT_TRUE(console.pendingWrap());
    EXPECT_EQ(rowTrimmed(console.screen(), 1), "a");
    EXPECT_EQ(row(), 24);
    EXPECT_EQ(column(), 1);

    console.printText("n");  // the next character scrolls once
    EXPECT_FALSE(console.pendingWrap());
    EXPECT_EQ(rowTrimmed(console.screen(), 1), "b");
    EXPECT_EQ(rowText(console.screen(), 23).back(), 'Z');
    EXPECT_EQ(rowTrimmed(console.screen(), 24), "n");
    EXPECT_EQ(rowTrimmed(console.screen(), 25), "bottom");
}

// The full row leaves a scroll pending. endLine first carries that out and then makes its own, so
// the '=' row moves from 24 to 22 and two blank rows follow it.
TEST_F(ConsoleTest, EndLineAfterFullBottomRowScrollsTwice) {
    console.moveCursor(24, 1);
    console.printText(std::string(80, '='));
    console.endLine();
    EXPECT_EQ(rowText(console.screen(), 22), std::string(80, '='));
    EXPECT_EQ(rowTrimmed(console.screen(), 23), "");
    EXPECT_EQ(rowTrimmed(console.screen(), 24), "");
    EXPECT_EQ(row(), 24);
    EXPECT_EQ(column(), 1);
}

TEST_F(ConsoleTest, EndLineOnRow24ScrollsTextWindowAndKeepsRow25) {
    fillTextWindow();
    console.setColours(7, 1);
    console.moveCursor(24, 5);
    console.endLine();
    EXPECT_EQ(rowTrimmed(console.screen(), 1), "b");
    EXPECT_EQ(rowTrimmed(console.screen(), 23), "x");
    EXPECT_EQ(rowTrimmed(console.screen(), 24), "");
    // The new row is blank in the current colours.
    EXPECT_EQ(console.screen().at(24, 1).attribute, Attribute::make(7, 1, false));
    EXPECT_EQ(rowTrimmed(console.screen(), 25), "bottom");
    EXPECT_EQ(row(), 24);
}

TEST_F(ConsoleTest, WritingOnRow25WrapsIntoTheTextWindow) {
    console.moveCursor(25, 79);
    console.printText("ab");
    // A full row 25 wraps to row 24, not to a row below it, and leaves the same pending state as a
    // full row 24.
    EXPECT_TRUE(console.pendingWrap());
    EXPECT_EQ(row(), 24);
    EXPECT_EQ(rowText(console.screen(), 25).substr(78), "ab");
    console.endLine();
    EXPECT_EQ(rowText(console.screen(), 25).substr(78), "ab");  // row 25 never scrolls
}

TEST_F(ConsoleTest, NextZoneMovesToTheNextFourteenColumnZone) {
    struct Case {
        int from;
        int toRow;
        int toColumn;
    };
    // Zones start at columns 1, 15, 29, 43 and 57. The next would start at 71 and have only 10 of
    // its 14 columns, so from column 57 onwards the cursor goes to the next row.
    const Case cases[] = {{1, 5, 15},  {14, 5, 15}, {15, 5, 29}, {28, 5, 29},
                          {29, 5, 43}, {43, 5, 57}, {56, 5, 57}, {57, 6, 1},
                          {70, 6, 1},  {71, 6, 1},  {80, 6, 1}};
    for (const Case c : cases) {
        console.clearScreen();
        console.moveCursor(5, c.from);
        console.nextZone();
        EXPECT_EQ(row(), c.toRow) << "from column " << c.from;
        EXPECT_EQ(column(), c.toColumn) << "from column " << c.from;
    }
}

TEST_F(ConsoleTest, NextZoneWritesBlanksInCurrentColours) {
    console.setColours(7, 4);
    console.moveCursor(2, 3);
    console.nextZone();
    // The blanks cover columns 3 to 14, up to the start of the next zone. Column 15 is where the
    // cursor lands and keeps the colours of the earlier clearing.
    for (int c = 3; c < 15; ++c) {
        EXPECT_EQ(console.screen().at(2, c).attribute, Attribute::make(7, 4, false));
    }
    EXPECT_EQ(console.screen().at(2, 15).attribute, Attribute::make(7, 0, false));
}

TEST_F(ConsoleTest, SetColoursRules) {
    struct Case {
        int foreground;
        int background;
        Attribute expected;
    };
    // Foregrounds 16 to 31 mean the colour less 16, blinking, so 31 is a blinking 15. Backgrounds
    // 8 to 15 lose 8, so 9 gives 1 and 12 gives 4.
    const Case cases[] = {
        {7, 0, Attribute::make(7, 0, false)},    {15, 7, Attribute::make(15, 7, false)},
        {16, 0, Attribute::make(0, 0, true)},    {31, 2, Attribute::make(15, 2, true)},
        {7, 9, Attribute::make(7, 1, false)},    {1, 8, Attribute::make(1, 0, false)},
        {14, 12, Attribute::make(14, 4, false)}, {0, 15, Attribute::make(0, 7, false)},
    };
    for (const Case c : cases) {
        console.setColours(c.foreground, c.background);
        EXPECT_EQ(console.colours(), c.expected) << c.foreground << " on " << c.background;
    }
}

TEST_F(ConsoleTest, SetColoursWithForegroundOnlyKeepsBackground) {
    console.setColours(2, 4);
    // 19 is colour 3 with blinking. Blinking belongs to the foreground number, so the plain 3 that
    // follows turns it off while background 4 remains.
    console.setColours(16 + 3);
    EXPECT_EQ(console.colours(), Attribute::make(3, 4, true));
    console.setColours(3);
    EXPECT_EQ(console.colours(), Attribute::make(3, 4, false));
}

// Runs an operation that must end the program with the fatal error report, and gives the report.
template <typename Operation>
std::string fatalReport(Console& console, Operation operation) {
    try {
        operation();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitStatus, kExitFatalError);
        // The report is read from the cursor's row, so the cursor must still be on it when the
        // exception arrives.
        return rowTrimmed(console.screen(), console.screen().cursorRow);
    }
    // FAIL would return without a value, which a function that gives a string cannot do;
    // ADD_FAILURE records the failure and goes on.
    ADD_FAILURE() << "the program did not end";
    return {};
}

TEST_F(ConsoleTest, OutOfRangeColoursAndPositionsAreError5) {
    struct Case {
        int a;
        int b;
        bool cursor;
    };
    // Each row goes just past one limit: foreground 0 to 31, background 0 to 15, cursor row 1 to
    // 25, column 1 to 80. The other value is valid, so only the one can cause the error.
    const Case cases[] = {{-1, 0, false}, {32, 0, false}, {7, -1, false}, {7, 16, false},
                          {0, 1, true},   {26, 1, true},  {1, 0, true},   {1, 81, true}};
    for (const Case c : cases) {
        console.clearScreen();
        console.setColours(14, 4);
        const std::string report = fatalReport(console, [&] {
            if (c.cursor) {
                console.moveCursor(c.a, c.b);
            } else {
                console.setColours(c.a, c.b);
            }
        });
        // rfind with position 0 matches only at the start. The number after the colon is left open
        // here.
        EXPECT_EQ(report.rfind("Error 5 at pgm-ctr: ", 0), 0u) << report;
        // The report is written in light grey on black whatever was set before.
        EXPECT_EQ(console.colours(), Attribute::make(7, 0, false));
    }
}

TEST_F(ConsoleTest, FatalErrorReportGoesBelowTheCursorRow) {
    // The report starts on a new row, at column 1, even though the cursor stands in the middle of
    // row 11.
    console.moveCursor(11, 40);
    const std::string report = fatalReport(console, [&] { console.fatalError(53, 3110); });
    EXPECT_EQ(report, "Error 53 at pgm-ctr: 3110");
    EXPECT_EQ(console.screen().cursorRow, 12);
}

TEST_F(ConsoleTest, CharactersOfEveryByteAreStoredAsTheyAre) {
    std::string all;
    // The control codes among these bytes, such as 7, 10 and 13, must appear as glyphs and not act
    // on the cursor.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    console.moveCursor(1, 1);
    console.printText(all);
    for (int b = 1; b < 256; ++b) {
        const int index = b - 1;
        // Byte 1 is at row 1, column 1; byte 81 has index 80 and so is at row 2, column 1.
        ASSERT_EQ(console.screen().at(1 + index / 80, 1 + index % 80).glyph, b);
    }
}

TEST(LowerCaseTest, MapsLettersAndTheCodePage437Capitals) {
    // The literals are split because a hex escape takes in every hex digit that follows, and B, c
    // and 1 would all be read as part of it.
    EXPECT_EQ(lowerCase("\x8E"
                        "Bc1"),
              "\x84"
              "bc1");
    EXPECT_EQ(lowerCase("\x99\x9A\x90\xA5\x8F\x80"), "\x94\x81\x82\xA4\x86\x87");
    // The characters just outside the two letter ranges must stay as they are.
    EXPECT_EQ(lowerCase("AZaz@[`{"), "azaz@[`{");
    EXPECT_EQ(lowerCase("\x84\xC4"), "\x84\xC4");
    const std::string up = keys::extended(keys::kUp);
    // The key is a zero byte and 'H', of which only the letter changes. The length is given
    // because the zero would otherwise end the literal.
    EXPECT_EQ(lowerCase(up), std::string("\0h", 2));
    EXPECT_NE(lowerCase(up), "h");
}

// Line input: the prompt, "? ", the edited entry, the line end.
class LineInputTest : public ConsoleTest {};

TEST_F(LineInputTest, PromptAndQuestionMarkAreWrittenAndEnterEndsTheLine) {
    console.moveCursor(3, 1);
    terminal.type("hello\r");
    EXPECT_EQ(console.inputText("filename :"), "hello");
    EXPECT_EQ(rowTrimmed(console.screen(), 3), "filename :? hello");
    EXPECT_EQ(row(), 4);
    EXPECT_EQ(column(), 1);
}

TEST_F(LineInputTest, WithoutPromptShowsQuestionMarkAndBackspaceOnEmptyEntryErasesNothing) {
    console.moveCursor(2, 1);
    terminal.type("\b\b\r");
    EXPECT_EQ(console.inputText(), "");
    EXPECT_EQ(rowTrimmed(console.screen(), 2), "?");
    // rowTrimmed drops trailing blanks, so the blank after the question mark is checked on the
    // untrimmed text.
    EXPECT_EQ(rowText(console.screen(), 2).substr(0, 2), "? ");
}

TEST_F(LineInputTest, BackspaceAndLeftArrowDropTheLastCharacter) {
    console.moveCursor(2, 1);
    // The entry goes from "abc" to "ab" by Backspace and to "a" by the left arrow, before "x" is
    // added.
    terminal.type("abc\b");
    terminal.press(keys::extended(keys::kLeft));
    terminal.type("x\r");
    EXPECT_EQ(console.inputText("p "), "ax");
    EXPECT_EQ(rowTrimmed(console.screen(), 2), "p ? ax");
}

TEST_F(LineInputTest, EscapeErasesTheEntryOnlyNotThePrompt) {
    console.moveCursor(2, 1);
    // Escape does not end the input: the emptied entry still needs Enter.
    terminal.type("abc\x1b\r");
    EXPECT_EQ(console.inputText("sure (y/n) "), "");
    EXPECT_EQ(rowTrimmed(console.screen(), 2), "sure (y/n) ?");
}

TEST_F(LineInputTest, OtherExtendedKeysAppendCharacterZero) {
    console.moveCursor(2, 1);
    terminal.type("1");
    terminal.press(keys::extended(keys::kUp));
    terminal.type("\r");
    // The arrow key adds just its zero byte; the second byte of the key does not reach the entry.
    EXPECT_EQ(console.inputText(), std::string("1\0", 2));
}

TEST_F(LineInputTest, BackspaceCrossesBackToTheRowAbove) {
    console.moveCursor(5, 77);
    terminal.type("abcd\b\b\r");  // "? " fills 77-78, "ab" 79-80, "cd" row 6
    EXPECT_EQ(console.inputText(), "ab");
    EXPECT_EQ(rowText(console.screen(), 5).substr(76), "? ab");
    EXPECT_EQ(rowTrimmed(console.screen(), 6), "");
    terminal.type("xyz\b\b\b\r");
    // "? " now fills columns 79 and 80, so the entry starts on row 9. Erasing it must stop there
    // and leave the question mark on row 8.
    console.moveCursor(8, 79);
    EXPECT_EQ(console.inputText(), "");
    EXPECT_EQ(rowText(console.screen(), 8).substr(78), "? ");
    EXPECT_EQ(rowTrimmed(console.screen(), 9), "");
}

TEST_F(LineInputTest, BackspaceNeverGoesBeforeTheTopLeftCell) {
    console.moveCursor(1, 1);
    terminal.type("a\b\b\r");
    EXPECT_EQ(console.inputText(), "");
    EXPECT_EQ(rowTrimmed(console.screen(), 1), "?");
}

TEST_F(LineInputTest, EntryKeepsAtMost255Characters) {
    console.moveCursor(1, 1);
    std::string typed;
    for (int i = 0; i < 300; ++i) typed.push_back(static_cast<char>('a' + i % 26));
    terminal.type(typed + "\r");
    // The last 45 characters are dropped, yet Enter is still accepted when the entry is full.
    EXPECT_EQ(console.inputText(), typed.substr(0, 255));
    // "? " and 255 characters take 257 cells: three full rows and 17 cells of the fourth.
    EXPECT_EQ(rowTrimmed(console.screen(), 4).size(), 17u);
    EXPECT_EQ(row(), 5);
}

TEST_F(LineInputTest, BackspaceAfterFillingTheBottomRowErasesColumn80) {
    console.moveCursor(24, 77);
    terminal.type("abcd");  // "? " at 77-78, "ab" at 79-80 then pending wrap, "cd" scrolls
    terminal.type("\b\b\b\r");
    EXPECT_EQ(console.inputText(), "a");
    // By now the scroll has moved the prompt's row to 23. The three Backspaces remove "d" and "c"
    // from row 24, then "b" from column 80 of the row above.
    EXPECT_EQ(rowText(console.screen(), 23).substr(76), "? a ");
}

TEST_F(LineInputTest, NumericEntry) {
    console.moveCursor(11, 31);
    terminal.type("12abc\r");
    // Reading the number stops at the first letter, but the typed text stays on the screen in
    // full.
    EXPECT_EQ(console.inputNumber("number "), 12.0f);
    EXPECT_EQ(rowTrimmed(console.screen(), 11).substr(30), "number ? 12abc");
}

TEST_F(LineInputTest, BreakKeyEndsTheProgram) {
    terminal.type("ab\x03");
    try {
        console.inputText();
        // Reached only when inputText returns; the break key must leave it by the exception,
        // without an entry.
        FAIL() << "the break key did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitStatus, kExitBreak);
    }
}

TEST_F(ConsoleTest, PollKeyNeverWaitsAndConsumesOneKey) {
    EXPECT_EQ(console.pollKey(), "");
    terminal.press(keys::extended(keys::kUp));
    terminal.type("a");
    // An extended key is two characters but one key, so a single poll returns both. An empty
    // string means that no key was waiting.
    EXPECT_EQ(console.pollKey(), std::string("\0H", 2));
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), "");
}

}  // namespace
}  // namespace plectra
