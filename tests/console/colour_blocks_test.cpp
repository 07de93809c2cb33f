// The (W)ait pictures and their random source.
#include "console/colour_blocks.h"

#include <gtest/gtest.h>

#include <set>

#include "testing/scripted_terminal.h"

namespace plectra {
namespace {

using testing::ScriptedTerminal;

// Runs colourBlocks on a scripted terminal, whose waiting keys and idle polls are set before the
// call, and then reads the pictures back from the console's screen. The random source is also
// tested alone, by comparing two fresh ones draw by draw.
class ColourBlocksTest : public ::testing::Test {
  protected:
    ColourBlocksTest() : console(terminal) { console.clearScreen(); }
    // Must stay declared before the console, which is constructed from it, since members are
    // initialised in the order of declaration.
    ScriptedTerminal terminal;
    Console console;
};

TEST_F(ColourBlocksTest, WithAKeyWaitingDrawsExactlyOnePicture) {
    // A copy, so that drawing does not change it.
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

TEST_F(ColourBlocksTest, StayInsideRows1To23AndColumns1To78) {
    // The many idle polls give enough pictures for each glyph and colour to turn up.
    terminal.setIdlePolls(20000);
    terminal.type("k");
    RandomSource random;
    colourBlocks(console, random);
    std::set<int> pictures;
    std::set<int> foregrounds;
    std::set<int> backgrounds;
    // Scans the whole screen, so a picture outside the permitted area is found too.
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
    // The 20000 idle polls and the one that returns the key.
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
