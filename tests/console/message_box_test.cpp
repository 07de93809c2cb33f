// The message box, the sure (y/n) question and the key wait.
#include "console/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/scripted_terminal.h"

namespace plectra {
namespace {

using testing::rowText;
using testing::ScriptedTerminal;

// Each case starts with a cleared Console on a ScriptedTerminal, types keys ahead where input is
// needed, then compares the screen cells. Strings from rowText count from 0 but screen columns
// from 1, so the right border at column 54 is index 53.
class MessageBoxTest : public ::testing::Test {
  protected:
    MessageBoxTest() : console(terminal) { console.clearScreen(); }
    // Declared before console, because members are built in this order and console's constructor
    // takes the terminal.
    ScriptedTerminal terminal;
    Console console;
};

TEST_F(MessageBoxTest, DrawsTheDoubleLineBoxInYellowOnRed) {
    messageBox(console);
    const std::string rule(23, '\xCD');
    EXPECT_EQ(rowText(console.screen(), 10).substr(29, 25), "\xC9" + rule + "\xBB");
    EXPECT_EQ(rowText(console.screen(), 11).substr(29, 25), "\xBA" + std::string(23, ' ') + "\xBA");
    EXPECT_EQ(rowText(console.screen(), 12).substr(29, 25), "\xC8" + rule + "\xBC");
    for (int row = 10; row <= 12; ++row) {
        for (int column = 30; column <= 54; ++column) {
            ASSERT_EQ(console.screen().at(row, column).attribute, Attribute::make(14, 4, false));
        }
        // Nothing outside the box changes.
        EXPECT_EQ(console.screen().at(row, 29).attribute, Attribute::make(7, 0, false));
        EXPECT_EQ(console.screen().at(row, 55).attribute, Attribute::make(7, 0, false));
    }
    // The cursor waits in the first cell inside the left border, so text printed next starts at
    // column 31.
    EXPECT_EQ(console.screen().cursorRow, 11);
    EXPECT_EQ(console.screen().cursorColumn, 31);
    EXPECT_EQ(console.colours(), Attribute::make(14, 4, false));
}

TEST_F(MessageBoxTest, SecondBoxBlanksTheAnswerInsideButNotOutside) {
    messageBox(console);
    // The prompt fills columns 31 to 43, so the 30 letters run from 44 to 73 and overwrite the
    // border at 54.
    terminal.type(std::string(30, 'y') + "\r");  // runs past the right border
    console.inputText("sure (y/n) ");
    messageBox(console);
    EXPECT_EQ(rowText(console.screen(), 11).substr(30, 23), std::string(23, ' '));
    EXPECT_EQ(rowText(console.screen(), 11)[53], '\xBA');
    EXPECT_EQ(rowText(console.screen(), 11)[54], 'y');  // column 55 lies outside the box
}

TEST_F(MessageBoxTest, TwentyFourCharacterMessageCoversTheRightBorder) {
    messageBox(console);
    console.printText("you must save & make new");
    EXPECT_EQ(rowText(console.screen(), 11).substr(30, 24), "you must save & make new");
}

TEST_F(MessageBoxTest, EntryAfterTheConfirmationPromptHasRoomForTen) {
    messageBox(console);
    // Of these 40 characters, 37 fit in columns 44 to 80; the last three wrap to the start of row
    // 12.
    terminal.type("abcdefghijklmnopqrstuvwxyz0123456789ABCD\r");
    console.inputText("sure (y/n) ");  // with "? " 13 characters: ends at column 43
    const std::string row11 = rowText(console.screen(), 11);
    EXPECT_EQ(row11.substr(30, 13), "sure (y/n) ? ");
    EXPECT_EQ(row11.substr(43, 10), "abcdefghij");
    EXPECT_EQ(row11[53], 'k');  // the 11th covers the border at column 54
    EXPECT_EQ(row11[79], 'A');
    EXPECT_EQ(rowText(console.screen(), 12).substr(0, 3), "BCD");
}

TEST_F(MessageBoxTest, WaitForKeyConsumesOnlyOneKeyAndChangesNothing) {
    // The second key must still be there for pollKey, which shows that the wait took just one.
    terminal.type("ab");
    console.moveCursor(5, 6);
    const Screen before = console.screen();
    waitForKey(console);
    EXPECT_EQ(console.screen(), before);
    EXPECT_EQ(console.pollKey(), "b");
}

}  // namespace
}  // namespace plectra
