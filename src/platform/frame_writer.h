// Turns one screen into the next on a real terminal with as few bytes as this code knows how:
// only the cells that look different are sent, colours and attributes only when they change,
// the cursor with the shortest of the moves the terminal offers (or by rewriting a few cells it
// passes), and blank row ends with one erase. The terminal's control sequences come from its
// terminfo entry; nothing here talks to the terminal.
//
// Inside the writer rows and columns count from 0, as the terminal's cursor addressing does
// (row 0 is the Screen's row 1); the Screens it is given count from 1.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "console/screen.h"
#include "platform/cell_style.h"

namespace plectra {

// The control sequences of one terminal. Positions are 0-based; an empty string or an empty
// function is a sequence the terminal lacks.
struct TerminalCodes {
    std::function<std::string(int row, int column)> cursorAddress;  // required
    std::function<std::string(int column)> columnAddress;
    std::function<std::string(int row)> rowAddress;
    std::function<std::string(int count)> cursorRight;
    std::function<std::string(int count)> eraseCharacters;  // blanks cells from the cursor on
    std::function<std::string(int colour)> foreground;      // curses colour numbers
    std::function<std::string(int colour)> background;
    std::string carriageReturn;
    std::string resetAttributes;  // required; also ends the alternate character set
    std::string bold;
    std::string blink;
    std::string reverse;
    std::string clearToEndOfLine;
    std::string alternateCharsetOn;
    std::string alternateCharsetOff;
    std::string autoMarginsOff;
    std::string autoMarginsOn;
    bool backColourErase = false;  // an erase fills with the current background
    bool autoMargins = false;      // writing the last column wraps
    bool newlineGlitch = false;    // ... but only when the next character comes
};

// How a non-UTF-8 terminal draws a line-drawing character (the letter of the VT100 alternate
// character set): the byte to send and whether it is sent in the alternate character set.
struct LineDrawing {
    char character = '+';
    bool alternate = false;
};

class FrameWriter {
  public:
    // A writer for the terminal's codes and colours; without UTF-8 each glyph gets its ASCII
    // stand-in, line drawing through lineDrawing.
    FrameWriter(TerminalCodes codes, ColourMode mode, bool utf8,
                std::function<LineDrawing(char letter)> lineDrawing = {});

    // Whether the codes are enough to draw with: cursor addressing and an attribute reset, and
    // colour setting where the mode shows colours.
    static bool canDraw(const TerminalCodes& codes, ColourMode mode);

    // The terminal's size in cells; the screen is drawn at its top left, as many of its rows
    // as the terminal has (a terminal of 24 rows shows rows 1 to 24).
    void setTerminalSize(int rows, int columns);

    // The bytes that turn the terminal from showing `before` into showing `after`, with the
    // cursor left where `after` has it. The writer remembers the attributes and the cursor
    // position the bytes leave, so the next update starts from them.
    std::string update(const Screen& before, const Screen& after);
    // The same bytes, added to `out` (whose room is kept from frame to frame).
    void appendUpdate(const Screen& before, const Screen& after, std::string& out);

    // Someone else has written to the terminal: the cursor position and the attributes are
    // unknown, so the next update sets them from scratch.
    void forget();

  private:
    struct Pen {
        int foreground = -1;  // curses colour; -1 unknown or the terminal's default
        int background = -1;
        bool bold = false;
        bool blink = false;
        bool reverse = false;
        bool alternate = false;  // the alternate character set
        friend bool operator==(const Pen&, const Pen&) = default;
    };

    // The terminal attributes that show the cell's colours in this mode.
    Pen penFor(const Cell& cell) const;
    // True for a cell that shows nothing but its background.
    bool isBlank(const Cell& cell) const;
    // The same attributes, and the same glyph or two glyphs that are both shown as a blank. A
    // blank's foreground cannot be seen, but terminals keep it, so it is kept right too.
    bool looksSame(const Cell& a, const Cell& b) const;
    // The bytes of the cell's character (without attributes).
    const std::string& glyphBytes(const Cell& cell) const;

    // Adds the codes that change the terminal's attributes to the pen, when they differ.
    void setPen(std::string& out, const Pen& pen);
    // Adds the shortest move of the cursor to the row and column (from 0).
    void moveTo(std::string& out, int row, int column, const Screen& after);
    // The shortest bytes that take the cursor there (0-based), without taking it.
    std::string bestMove(int row, int column, const Screen& after) const;
    // Writes one cell at the row and column (from 0), in its attributes.
    void writeCell(std::string& out, int row, int column, const Cell& cell, const Screen& after);
    // Erases from the cell to the end of the row when every cell from there on is a blank of
    // the same look and that is cheaper than writing the changed ones; true when it did.
    bool eraseRowEnd(std::string& out, int row, int column, const Screen& before,
                     const Screen& after);
    // Erases a stretch of blanks of the same look from the cell on, when that and a move past
    // it are cheaper than writing them; gives how many cells it erased (0: none).
    int eraseCells(std::string& out, int row, int column, const Screen& before,
                   const Screen& after);

    TerminalCodes codes_;
    ColourMode mode_;
    bool utf8_;
    std::array<std::string, 256> glyphs_;
    std::array<bool, 256> alternateGlyph_{};
    int terminalRows_ = kRows;
    int terminalColumns_ = kColumns;
    int drawnRows_ = kRows;

    bool penKnown_ = false;
    Pen pen_;
    bool cursorKnown_ = false;
    int cursorRow_ = 0;  // 0-based, on the terminal
    int cursorColumn_ = 0;
};

}  // namespace plectra
