// The message box, the key wait and the (W)ait pictures.
#include "console/message_box.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testing/scripted_terminal.h"

namespace plectra {
namespace {

using testing::rowText;
using testing::ScriptedTerminal;

class MessageBoxTest : public ::testing::Test {
  protected:
    MessageBoxTest() : console(terminal) { console.clearScreen(); }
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
    EXPECT_EQ(console.screen().cursorRow, 11);
    EXPECT_EQ(console.screen().cursorColumn, 31);
    EXPECT_EQ(console.colours(), Attribute::make(14, 4, false));
}

TEST_F(MessageBoxTest, SecondBoxBlanksTheAnswerInsideButNotOutside) {
    messageBox(console);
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
    terminal.type("ab");
    console.moveCursor(5, 6);
    const Screen before = console.screen();
    waitForKey(console);
    EXPECT_EQ(console.screen(), before);
    EXPECT_EQ(console.pollKey(), "b");
}

TEST_F(MessageBoxTest, ColourBlocksWithAKeyWaitingDrawsExactlyOnePicture) {
    const Screen before = console.screen();
    terminal.type("q");
    RandomSource random;
    colourBlocks(console, random);
    int changed = 0;
    for (std::size_t i = 0; i < before.cells.size(); ++i) {
        if (!(before.cells[i] == console.screen().cells[i])) ++changed;
    }
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(console.colours(), Attribute::make(7, 0, false));
    EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(MessageBoxTest, ColourBlocksStayInsideRows1To23AndColumns1To78) {
    terminal.setIdlePolls(20000);
    terminal.type("k");
    RandomSource random;
    colourBlocks(console, random);
    std::set<int> pictures;
    std::set<int> foregrounds;
    std::set<int> backgrounds;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const Cell cell = console.screen().at(row, column);
            if (cell.glyph == ' ') continue;
            ASSERT_LE(row, 23);
            ASSERT_LE(column, 78);
            pictures.insert(cell.glyph);
            foregrounds.insert(cell.attribute.foreground());
            backgrounds.insert(cell.attribute.background());
            EXPECT_FALSE(cell.attribute.blink());
        }
    }
    EXPECT_EQ(pictures, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(foregrounds.size(), 15u);  // 1 to 15
    EXPECT_EQ(foregrounds.count(0), 0u);
    EXPECT_EQ(backgrounds.size(), 8u);  // 1 to 15 shown modulo 8
    EXPECT_EQ(terminal.pollCount(), 20001);
}

TEST(RandomSourceTest, StartsFromTheSameStateAndStaysInUnitInterval) {
    RandomSource a;
    RandomSource b;
    double sum = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float x = a.next();
        ASSERT_EQ(x, b.next());
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        sum += x;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

}  // namespace
}  // namespace plectra
