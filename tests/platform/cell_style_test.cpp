// How PC cells are shown on a terminal: colours, pairs, stand-ins, the size notice and the
// last screen as text.
#include "platform/cell_style.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <clocale>
#include <cwchar>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "console/cp437.h"

namespace plectra {
namespace {

TEST(CellStyleTest, ColourModeFollowsTheTerminalsColoursAndPairs) {
    struct Case {
        bool hasColours;
        int colours;
        int pairs;
        ColourMode expected;
    };
    // The limits come from foregrounds times backgrounds: eight colours need 8 x 8 = 64 pairs,
    // sixteen need 16 x 8 = 128 because PC backgrounds stop at 7. One pair too few drops to the
    // next lower mode, so 16 colours with 127 pairs give eight colours and 8 colours with 63 pairs
    // give monochrome.
    const Case cases[] = {
        {false, 0, 0, ColourMode::kMonochrome},
        {true, 8, 64, ColourMode::kEightColours},
        {true, 8, 63, ColourMode::kMonochrome},
        {true, 16, 64, ColourMode::kEightColours},
        {true, 16, 127, ColourMode::kEightColours},
        {true, 16, 128, ColourMode::kSixteenColours},
        {true, 256, 32767, ColourMode::kSixteenColours},
        {true, 256, 64, ColourMode::kEightColours},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseColourMode(c.hasColours, c.colours, c.pairs), c.expected)
            << c.colours << " colours, " << c.pairs << " pairs";
    }
}

// The PC's eight colours and the terminal's (ANSI) eight, each in its own order, by name.
enum class Pc { black, blue, green, cyan, red, magenta, brown, grey };
// The position of a name is its colour number, which the casts in the test rely on: blue is 1
// above and 4 here, red is 4 above and 1 here. Reordering either list changes what is tested.
enum class Ansi { black, red, green, yellow, blue, magenta, cyan, white };

TEST(CellStyleTest, PcColoursMapToCursesColours) {
    // Each PC colour is the terminal colour of its name; brown is the terminal's dark yellow
    // and grey its (dark) white.
    const std::pair<Pc, Ansi> sameColour[] = {
        {Pc::black, Ansi::black},  {Pc::blue, Ansi::blue},  {Pc::green, Ansi::green},
        {Pc::cyan, Ansi::cyan},    {Pc::red, Ansi::red},    {Pc::magenta, Ansi::magenta},
        {Pc::brown, Ansi::yellow}, {Pc::grey, Ansi::white},
    };
    std::set<int> used;
    for (const auto& [pc, ansi] : sameColour) {
        const int dark = static_cast<int>(pc);
        EXPECT_EQ(cursesColour(dark), static_cast<int>(ansi)) << dark;
        // The bright PC colours are the bright terminal colours, 8 above both.
        EXPECT_EQ(cursesColour(dark + 8), static_cast<int>(ansi) + 8) << dark + 8;
        used.insert(cursesColour(dark));
        used.insert(cursesColour(dark + 8));
    }
    // Sixteen inputs with sixteen different results: no two PC colours fall together on the
    // terminal.
    EXPECT_EQ(used.size(), 16u);
}

TEST(CellStyleTest, EveryAttributeHasItsOwnPairAndGreyOnBlackIsPairZero) {
    for (ColourMode mode : {ColourMode::kEightColours, ColourMode::kSixteenColours}) {
        const bool sixteen = mode == ColourMode::kSixteenColours;
        // Collects the pair numbers of all 128 attributes without blink. In eight colours two
        // attributes share each pair, such as foregrounds 6 and 14 on one background, and only
        // bold tells them apart.
        std::set<int> pairsUsed;
        for (int background = 0; background < 8; ++background) {
            for (int foreground = 0; foreground < 16; ++foreground) {
                const CellStyle style =
                    cellStyle(Attribute::make(foreground, background, false), mode);
                // These two stop the test on failure because the pair number is passed on to
                // pairColours next.
                ASSERT_GE(style.pair, 0);
                ASSERT_LT(style.pair, pairCount(mode));
                const auto [pairForeground, pairBackground] = pairColours(style.pair, mode);
                EXPECT_EQ(pairBackground, background);
                EXPECT_EQ(pairForeground, sixteen ? foreground : foreground & 7);
                // Without bright colours of its own, the terminal shows them bold.
                EXPECT_EQ(style.bold, !sixteen && foreground >= 8) << foreground;
                EXPECT_FALSE(style.blink);
                EXPECT_FALSE(style.reverse);
                pairsUsed.insert(style.pair);
            }
        }
        // With the range already checked, as many different numbers as there are pairs means that
        // no pair is left unused.
        EXPECT_EQ(static_cast<int>(pairsUsed.size()), pairCount(mode));
        // Curses keeps pair 0 for the terminal's default colours, so the ordinary light grey on
        // black has to land there.
        EXPECT_EQ(cellStyle(Attribute::make(7, 0, false), mode).pair, 0);
    }
    EXPECT_EQ(pairCount(ColourMode::kEightColours), 64);
    EXPECT_EQ(pairCount(ColourMode::kSixteenColours), 128);
}

TEST(CellStyleTest, BlinkAndMonochrome) {
    EXPECT_TRUE(cellStyle(Attribute::make(3, 0, true), ColourMode::kSixteenColours).blink);
    EXPECT_TRUE(cellStyle(Attribute::make(3, 0, true), ColourMode::kEightColours).blink);
    // Without colours, a background other than black becomes reverse video and a foreground that
    // should stand out becomes bold, so yellow (14) on red (4) gets both.
    const CellStyle yellowOnRed = cellStyle(Attribute::make(14, 4, false), ColourMode::kMonochrome);
    EXPECT_EQ(yellowOnRed.pair, 0);
    EXPECT_TRUE(yellowOnRed.bold);
    EXPECT_TRUE(yellowOnRed.reverse);
    const CellStyle greyOnBlack = cellStyle(Attribute::make(7, 0, false), ColourMode::kMonochrome);
    EXPECT_FALSE(greyOnBlack.bold);
    EXPECT_FALSE(greyOnBlack.reverse);
    // The selected tab line (green) and the legend's key letters (magenta) stand out from the
    // light grey rest.
    EXPECT_TRUE(cellStyle(Attribute::make(2, 0, false), ColourMode::kMonochrome).bold);
    EXPECT_TRUE(cellStyle(Attribute::make(5, 0, false), ColourMode::kMonochrome).bold);
    EXPECT_FALSE(cellStyle(Attribute::make(0, 0, false), ColourMode::kMonochrome).bold);
    // The same rule seen in the text: green turns into the bold code 1, and no colour number is
    // sent.
    EXPECT_EQ(lastScreenText(
                  [] {
                      Screen screen;
                      screen.at(1, 1) = Cell{'A', Attribute::make(2, 0, false)};
                      return screen;
                  }(),
                  ColourMode::kMonochrome, true),
              "\033[0;1mA\033[0m\n");
}

TEST(CellStyleTest, AsciiStandInsArePrintableOrLineDrawingLetters) {
    const std::string lineDrawingLetters = "+,-.0`afghijklmnopqrstuvwxyz{|}~";
    for (int byte = 0; byte < 256; ++byte) {
        const AsciiGlyph glyph = asciiGlyph(static_cast<unsigned char>(byte));
        if (glyph.lineDrawing) {
            EXPECT_NE(lineDrawingLetters.find(glyph.character), std::string::npos) << byte;
        } else {
            EXPECT_GE(glyph.character, 0x20) << byte;
            EXPECT_LE(glyph.character, 0x7E) << byte;
        }
    }
    struct Case {
        unsigned char byte;
        char character;
        bool lineDrawing;
    };
    const Case cases[] = {
        {'A', 'A', false}, {0xC4, 'q', true},  {0xCD, 'q', true},  {0xBA, 'x', true},
        {0xC9, 'l', true}, {0xBB, 'k', true},  {0xC8, 'm', true},  {0xBC, 'j', true},
        {0xDB, '0', true}, {0x84, 'a', false}, {0x8E, 'A', false}, {0x00, ' ', false},
        {0x1B, ',', true}, {0x0E, '*', false},
    };
    for (const Case& c : cases) {
        const AsciiGlyph glyph = asciiGlyph(c.byte);
        EXPECT_EQ(glyph.character, c.character) << int{c.byte};
        EXPECT_EQ(glyph.lineDrawing, c.lineDrawing) << int{c.byte};
    }
}

TEST(CellStyleTest, GlyphsAreOneColumnWide) {
    // A glyph two columns wide would push the rest of its row one cell to the right.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    // wcwidth depends on LC_CTYPE, so a UTF-8 locale must be set first. If it can't be, the test
    // ends here with the locale unchanged, as a failed setlocale alters nothing.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    for (int byte = 0; byte < 256; ++byte) {
        // This also rules out U+0000 as the entry for byte 0, as wcwidth gives 0 for it.
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(kCp437ToUnicode[byte])), 1) << byte;
    }
    std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(CellStyleTest, SizeNoticeSaysWhatIsNeededAndFits) {
    // The third argument is the number of rows needed. The long wording takes 56 columns and fits
    // in 60; at 30 columns the short one of 21 is used, and at 5 only the start of the bare size
    // is left.
    EXPECT_EQ(sizeNotice(60, 20, 24), "Plectra needs a terminal of 80 x 24; this one is 60 x 20");
    EXPECT_EQ(sizeNotice(79, 25, 24), "Plectra needs a terminal of 80 x 24; this one is 79 x 25");
    EXPECT_EQ(sizeNotice(80, 24, 25), "Plectra needs a terminal of 80 x 25; this one is 80 x 24");
    EXPECT_EQ(sizeNotice(30, 10, 24), "Plectra needs 80 x 24");
    EXPECT_EQ(sizeNotice(5, 3, 24), "80 x ");
    EXPECT_EQ(sizeNotice(0, 0, 24), "");
    for (int columns = 0; columns <= 80; ++columns) {
        EXPECT_LE(static_cast<int>(sizeNotice(columns, 10, 25).size()), columns);
    }
}

// Writes the text rightwards from a row and column counted from 1, one cell per byte. It neither
// wraps nor clips, so the text has to fit in the row.
void put(Screen& screen, int row, int column, std::string_view text, Attribute attribute) {
    for (char c : text) {
        screen.at(row, column++) = Cell{static_cast<std::uint8_t>(c), attribute};
    }
}

TEST(LastScreenTextTest, FarewellLineInCyanThenThePrompt) {
    Screen screen;
    put(screen, 1, 1, "Goodbye", Attribute::make(3, 0, false));
    screen.cursorRow = 2;
    screen.cursorColumn = 1;
    // PC cyan is 3 but the terminal's is 6, hence 36. A black background is sent as the default,
    // 49, and the row the cursor stands on adds no line of its own.
    EXPECT_EQ(lastScreenText(screen, ColourMode::kSixteenColours, true),
              "\033[0;36;49mGoodbye\033[0m\n");
}

TEST(LastScreenTextTest, EveryRowDownToTheLastThatIsNotBlankWithTheirColours) {
    Screen screen;
    put(screen, 1, 1, "ab", Attribute::make(2, 0, false));
    put(screen, 1, 3, "c", Attribute::make(7, 0, false));
    put(screen, 3, 1, "Error 53", Attribute::make(7, 0, false));
    put(screen, 5, 1, "below the cursor", Attribute::make(5, 0, false));
    screen.cursorRow = 3;
    screen.cursorColumn = 30;
    // Each change of attribute starts again from 0, and light grey is sent as the default
    // foreground, 39. The blank rows 2 and 4 still give a line each so that the others keep their
    // places.
    EXPECT_EQ(lastScreenText(screen, ColourMode::kSixteenColours, true),
              "\033[0;32;49mab\033[0;39;49mc\033[0m\n"
              "\033[0m\n"
              "\033[0;39;49mError 53\033[0m\n"
              "\033[0m\n"
              "\033[0;35;49mbelow the cursor\033[0m\n");
    // The last row counts too, wherever the cursor is.
    Screen bottom;
    put(bottom, kRows, 1, "25", Attribute::make(7, 0, false));
    const std::string text = lastScreenText(bottom, ColourMode::kSixteenColours, true);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kRows);
    EXPECT_NE(text.find("\033[0;39;49m25\033[0m\n"), std::string::npos);
}

TEST(LastScreenTextTest, VisibleBlanksStayAndEmptyRowsAtTheEndGo) {
    Screen screen;
    put(screen, 1, 1, "x  ", Attribute::make(14, 4, false));
    screen.cursorRow = 9;
    // The two blanks after the x show the red background, so they are kept; the default blanks
    // after them are cut. Foreground 14 is bright yellow, 93, which becomes bold 33 in eight
    // colours and plain bold with reverse video in monochrome.
    EXPECT_EQ(lastScreenText(screen, ColourMode::kSixteenColours, true),
              "\033[0;93;41mx  \033[0m\n");
    EXPECT_EQ(lastScreenText(screen, ColourMode::kEightColours, true),
              "\033[0;1;33;41mx  \033[0m\n");
    EXPECT_EQ(lastScreenText(screen, ColourMode::kMonochrome, true), "\033[0;1;7mx  \033[0m\n");
    // An empty screen leaves only the reset, without a newline.
    EXPECT_EQ(lastScreenText(Screen{}, ColourMode::kSixteenColours, true), "\033[0m");
}

TEST(LastScreenTextTest, BlinkIsKept) {
    Screen screen;
    put(screen, 1, 1, "b", Attribute::make(4, 1, true));
    EXPECT_EQ(lastScreenText(screen, ColourMode::kSixteenColours, true),
              "\033[0;31;44;5mb\033[0m\n");
}

TEST(LastScreenTextTest, EveryByteIsAGlyphNeverAControlCode) {
    Screen screen;
    // The bytes run through 0 to 255 over and over, so each one appears several times, and the
    // foreground changes at every cell.
    for (int i = 0; i < kRows * kColumns; ++i) {
        screen.cells[i] =
            Cell{static_cast<std::uint8_t>(i % 256), Attribute::make(i % 16, 0, false)};
    }
    screen.cursorRow = kRows;
    for (bool utf8 : {true, false}) {
        const std::string text = lastScreenText(screen, ColourMode::kSixteenColours, utf8);
        // Once the colour sequences are removed, any control byte left other than a newline must
        // have come from a cell.
        const std::string stripped = std::regex_replace(text, std::regex("\033\\[[0-9;]*m"), "");
        int newlines = 0;
        for (unsigned char c : stripped) {
            if (c == '\n') {
                ++newlines;
                continue;
            }
            ASSERT_GE(c, 0x20) << "control byte " << int{c} << (utf8 ? " (UTF-8)" : " (ASCII)");
            ASSERT_NE(c, 0x7F);
            if (!utf8) {
                ASSERT_LT(c, 0x80);
            }
        }
        EXPECT_EQ(newlines, kRows);
        if (utf8) {
            for (int byte = 1; byte < 256; ++byte) {
                EXPECT_NE(stripped.find(cp437ToUtf8(static_cast<unsigned char>(byte))),
                          std::string::npos)
                    << byte;
            }
        }
    }
}

TEST(LastScreenTextTest, WithoutUtf8BoxesBecomeAscii) {
    Screen screen;
    put(screen, 1, 1, "\xC9\xCD\xBB\xBA\xC4", Attribute::make(7, 0, false));
    // The text uses plain ASCII here, not the line-drawing letters of asciiGlyph: 0xC9 gives '+'
    // and not 'l', as the output never switches character sets.
    EXPECT_EQ(lastScreenText(screen, ColourMode::kSixteenColours, false),
              "\033[0;39;49m+-+|-\033[0m\n");
}

}  // namespace
}  // namespace plectra
