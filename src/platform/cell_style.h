// How a PC text cell is shown on a terminal: the PC palette in curses colour numbers and colour
// pairs, bold where the terminal lacks bright colours, ASCII stand-ins where it lacks Unicode, the
// notice for a terminal that is too small, and the program's last screen as plain text with SGR
// colour codes. Nothing here talks to the terminal.
#pragma once

#include <string>
#include <utility>

#include "console/screen.h"

namespace plectra {

enum class ColourMode {
    kMonochrome,      // no colours: a coloured text shown bold, a coloured background reversed
    kEightColours,    // 8 x 8 colour pairs: bright foregrounds shown bold
    kSixteenColours,  // 16 x 8 colour pairs with real bright colours
};

// The mode a terminal with these capabilities gets.
ColourMode chooseColourMode(bool hasColours, int colours, int colourPairs);

// The curses colour number (COLOR_BLACK = 0, COLOR_RED = 1, ...) of a PC colour 0 to 15; bright
// PC colours 8 to 15 give curses colours 8 to 15.
int cursesColour(int pcColour);

// The colour pairs a mode uses, numbered 0 to pairCount - 1; pair 0 (which curses does not let a
// program define) is light grey on black.
int pairCount(ColourMode mode);
// The PC foreground and background that a pair shows.
std::pair<int, int> pairColours(int pair, ColourMode mode);

// How one attribute is drawn: a colour pair and the video attributes it needs.
struct CellStyle {
    int pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};
CellStyle cellStyle(Attribute attribute, ColourMode mode);

// An ASCII stand-in for a code page 437 byte, for terminals without a UTF-8 locale. A line
// drawing stand-in is the letter of the terminal's alternate character set (VT100 "q" is a
// horizontal line); any other is a printable ASCII character.
struct AsciiGlyph {
    char character = ' ';
    bool lineDrawing = false;
};
AsciiGlyph asciiGlyph(unsigned char byte);

// The notice shown while the terminal is smaller than the screen needs (80 columns and
// `rowsNeeded` rows), at most `columns` wide.
std::string sizeNotice(int columns, int rows, int rowsNeeded);

// The screen's rows 1 down to its last row that is not blank, as text for the normal terminal:
// each row's glyphs (UTF-8, or ASCII stand-ins), its colours as SGR codes, trailing blanks
// trimmed, every row ended with a colour reset and a newline.
std::string lastScreenText(const Screen& screen, ColourMode mode, bool utf8);

}  // namespace plectra
