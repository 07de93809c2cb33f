// How PC cells are shown on a terminal: colour modes and pairs, SGR codes, ASCII stand-ins for
// code page 437, the size notice and the last screen as text.
#include "platform/cell_style.h"

#include <array>
#include <optional>

#include "console/cp437.h"

namespace plectra {

namespace {

constexpr int kLightGrey = 7;

// Stand-ins for the bytes 0 to 31 and 128 to 255; a byte marked "L" in the mask below it is a
// letter of the VT100 alternate character set (q ─, x │, l ┌, k ┐, m └, j ┘, t ├, u ┤, w ┬, v ┴,
// n ┼, a ░, 0 █, ~ •, f °, g ±, y ≤, z ≥, { π, } £, + → , ← - ↑ . ↓).
constexpr char kLowStandIns[] = " @@****~#o#oo***+,|!PS_|-.+,L--.";
constexpr char kLowLineMask[] = "       L        LL      LLLL  LL";
constexpr char kHighStandIns[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUc}YPf"
    "aiounNao?--%%!<>"
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl00000"
    "aBG{SsutFOOd8fen"
    "=gzy()/~f~.vn2# ";
constexpr char kHighLineMask[] =
    "                "
    "            L   "
    "                "
    "LLLLLLLLLLLLLLLL"
    "LLLLLLLLLLLLLLLL"
    "LLLLLLLLLLLLLLLL"
    "   L            "
    " LLL    LL      ";
static_assert(sizeof(kLowStandIns) == 33 && sizeof(kLowLineMask) == 33);
static_assert(sizeof(kHighStandIns) == 129 && sizeof(kHighLineMask) == 129);

// How many foreground colours the mode has.
int colourCount(ColourMode mode) {
    return mode == ColourMode::kSixteenColours ? 16 : 8;
}

// Pair numbers are background * colours + foreground, with light grey on black and black on
// black swapped, so that light grey on black is pair 0.
int swapGreyOnBlack(int index) {
    if (index == kLightGrey) return 0;
    if (index == 0) return kLightGrey;
    return index;
}

// Without colours, a foreground other than light grey (and black, which shows nothing) is told
// apart in bold: the selected tab line, the legend's key letters, every coloured text.
bool showsBold(int foreground) {
    return foreground != kLightGrey && foreground != 0;
}

// The SGR parameters of an attribute on the normal terminal. Light grey and black, the
// console's normal colours, become the terminal's default colours, so that the text reads in
// any terminal theme.
std::string sgrParameters(Attribute attribute, ColourMode mode) {
    const int foreground = attribute.foreground();
    const int background = attribute.background();
    std::string parameters = "0";
    auto add = [&parameters](int value) { parameters += ";" + std::to_string(value); };
    if (mode == ColourMode::kMonochrome) {
        if (showsBold(foreground)) add(1);
        if (background != 0) add(7);
    } else {
        const bool plainForeground = foreground == kLightGrey && background == 0;
        if (plainForeground) {
            add(39);
        } else if (foreground >= 8 && mode == ColourMode::kSixteenColours) {
            add(90 + cursesColour(foreground - 8));
        } else {
            if (foreground >= 8) add(1);
            add(30 + cursesColour(foreground & 7));
        }
        add(background == 0 ? 49 : 40 + cursesColour(background));
    }
    if (attribute.blink()) add(5);
    return parameters;
}

// True for a cell that shows nothing: a blank glyph on black.
bool looksBlank(const Cell& cell) {
    const bool blankGlyph = cell.glyph == 0x00 || cell.glyph == 0x20 || cell.glyph == 0xFF;
    return blankGlyph && cell.attribute.background() == 0;
}

// Adds the byte's glyph: UTF-8, or its plain ASCII stand-in.
void appendGlyph(std::string& out, unsigned char byte, bool utf8) {
    if (utf8) {
        appendUtf8(out, kCp437ToUnicode[byte]);
        return;
    }
    // The normal terminal has no line drawing outside curses; the stand-ins that are letters of
    // the alternate character set become plain ASCII shapes.
    const AsciiGlyph glyph = asciiGlyph(byte);
    if (!glyph.lineDrawing) {
        out.push_back(glyph.character);
        return;
    }
    switch (glyph.character) {
        case 'q': out.push_back('-'); break;
        case 'x': out.push_back('|'); break;
        case 'a':
        case '0': out.push_back('#'); break;
        case '~': out.push_back('o'); break;
        case '+': out.push_back('>'); break;
        case ',': out.push_back('<'); break;
        case '-': out.push_back('^'); break;
        case '.': out.push_back('v'); break;
        case 'f': out.push_back('\''); break;
        case 'g': out.push_back('#'); break;
        case 'y': out.push_back('<'); break;
        case 'z': out.push_back('>'); break;
        case '{': out.push_back('*'); break;
        case '}': out.push_back('f'); break;
        default: out.push_back('+'); break;
    }
}

}  // namespace

ColourMode chooseColourMode(bool hasColours, int colours, int colourPairs) {
    if (!hasColours) return ColourMode::kMonochrome;
    if (colours >= 16 && colourPairs >= pairCount(ColourMode::kSixteenColours)) {
        return ColourMode::kSixteenColours;
    }
    if (colours >= 8 && colourPairs >= pairCount(ColourMode::kEightColours)) {
        return ColourMode::kEightColours;
    }
    return ColourMode::kMonochrome;
}

int cursesColour(int pcColour) {
    // PC order: black, blue, green, cyan, red, magenta, brown, grey. Curses (ANSI) order: black,
    // red, green, yellow, blue, magenta, cyan, white.
    static constexpr std::array<int, 8> kCurses = {0, 4, 2, 6, 1, 5, 3, 7};
    return (pcColour & 8) + kCurses[pcColour & 7];
}

int pairCount(ColourMode mode) {
    return mode == ColourMode::kMonochrome ? 1 : colourCount(mode) * 8;
}

std::pair<int, int> pairColours(int pair, ColourMode mode) {
    if (mode == ColourMode::kMonochrome) return {kLightGrey, 0};
    const int index = swapGreyOnBlack(pair);
    return {index % colourCount(mode), index / colourCount(mode)};
}

CellStyle cellStyle(Attribute attribute, ColourMode mode) {
    CellStyle style;
    style.blink = attribute.blink();
    const int foreground = attribute.foreground();
    const int background = attribute.background();
    switch (mode) {
        case ColourMode::kMonochrome:
            style.bold = showsBold(foreground);
            style.reverse = background != 0;
            break;
        case ColourMode::kEightColours:
            style.bold = foreground >= 8;
            style.pair = swapGreyOnBlack(background * 8 + (foreground & 7));
            break;
        case ColourMode::kSixteenColours:
            style.pair = swapGreyOnBlack(background * 16 + foreground);
            break;
    }
    return style;
}

AsciiGlyph asciiGlyph(unsigned char byte) {
    if (byte >= 0x20 && byte <= 0x7E) return {static_cast<char>(byte), false};
    if (byte < 0x20) return {kLowStandIns[byte], kLowLineMask[byte] == 'L'};
    if (byte == 0x7F) return {'^', false};
    return {kHighStandIns[byte - 0x80], kHighLineMask[byte - 0x80] == 'L'};
}

std::string sizeNotice(int columns, int rows, int rowsNeeded) {
    const std::string needed = std::to_string(kColumns) + " x " + std::to_string(rowsNeeded);
    const std::string full = "Plectra needs a terminal of " + needed + "; this one is " +
                             std::to_string(columns) + " x " + std::to_string(rows);
    if (static_cast<int>(full.size()) <= columns) return full;
    const std::string shorter = "Plectra needs " + needed;
    if (static_cast<int>(shorter.size()) <= columns) return shorter;
    return needed.substr(0, static_cast<std::size_t>(columns < 0 ? 0 : columns));
}

std::string lastScreenText(const Screen& screen, ColourMode mode, bool utf8) {
    int lastRow = kRows;
    auto rowLength = [&screen](int row) {
        int length = kColumns;
        while (length > 0 && looksBlank(screen.at(row, length))) --length;
        return length;
    };
    while (lastRow >= 1 && rowLength(lastRow) == 0) --lastRow;

    std::string out;
    for (int row = 1; row <= lastRow; ++row) {
        const int length = rowLength(row);
        std::optional<Attribute> current;
        for (int column = 1; column <= length; ++column) {
            const Cell& cell = screen.at(row, column);
            if (current != cell.attribute) {
                out += "\033[" + sgrParameters(cell.attribute, mode) + "m";
                current = cell.attribute;
            }
            appendGlyph(out, cell.glyph, utf8);
        }
        out += "\033[0m\n";
    }
    if (out.empty()) out = "\033[0m";
    return out;
}

}  // namespace plectra
