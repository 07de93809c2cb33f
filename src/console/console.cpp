// The console's screen rules: clearing, colours, the cursor, printing under the fit rule with
// pending wrap and the text window that scrolls above row 25, print zones, reading keys, and
// the ways the program ends. Line input is in line_input.cpp.
#include "console/console.h"

#include "console/error_codes.h"
#include "console/keys.h"
#include "console/number_text.h"
#include "console/program_end.h"

namespace plectra {

namespace {
constexpr int kZoneWidth = 14;
}  // namespace

void Console::clearScreen() {
    // The blanks take the current colours, so a colour set just before clearing fills the whole
    // screen, row 25 included.
    for (Cell& cell : screen_.cells) cell = Cell{' ', colours_};
    screen_.cursorRow = 1;
    screen_.cursorColumn = 1;
    pendingWrap_ = false;
}

void Console::setColours(int foreground) {
    setColours(foreground, colours_.background());
}

void Console::setColours(int foreground, int background) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
        fatalError(errors::kIllegalFunctionCall, locations::kSetColours);
    }
    // Foreground 20 becomes colour 4 blinking, and background 9 is shown as 1.
    colours_ = Attribute::make(foreground & 0x0F, background % 8, foreground >= 16);
}

void Console::moveCursor(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) {
        fatalError(errors::kIllegalFunctionCall, locations::kMoveCursor);
    }
    screen_.cursorRow = row;
    screen_.cursorColumn = column;
    pendingWrap_ = false;
}

void Console::printText(std::string_view text) {
    const auto length = static_cast<int>(text.size());
    // At column 71 a text of 10 ends exactly in column 80 and stays; at column 72 it would reach
    // 81, so it starts on the next row. A text longer than 80 can fit on no row and simply flows
    // on from the cursor.
    if (!pendingWrap_ && length <= kColumns && screen_.cursorColumn + length - 1 > kColumns) {
        endLine();
    }
    for (char c : text) writeCharacter(static_cast<unsigned char>(c));
}

void Console::printNumber(float number) {
    printText(numberToText(number));
}

void Console::nextZone() {
    const int column = screen_.cursorColumn;
    // Zones start at columns 1, 15, 29, 43, 57 and 71. From column 20 this gives 20 + 14 - 5 = 29;
    // from 57 on it gives 71 or more, which is refused below because that zone would run past
    // column 80.
    const int zone = column + kZoneWidth - ((column - 1) % kZoneWidth);
    if (zone + kZoneWidth - 1 >= kColumns) {
        endLine();
        return;
    }
    for (int i = column; i < zone; ++i) writeCharacter(' ');
}

void Console::endLine() {
    // The waiting wrap is carried out first, then the line end itself, so a full bottom row is
    // followed by a blank one, just as a full row higher up is.
    if (pendingWrap_) {
        scrollTextWindow();
        pendingWrap_ = false;
    }
    screen_.cursorColumn = 1;
    advanceRow();
}

// Moves the cursor one row down, scrolling the text window when it stands on row 24 or 25.
void Console::advanceRow() {
    if (screen_.cursorRow < kTextWindowRows) {
        ++screen_.cursorRow;
    } else {
        scrollTextWindow();
    }
}

void Console::writeCharacter(unsigned char c) {
    if (pendingWrap_) {
        scrollTextWindow();
        pendingWrap_ = false;
    }
    // Every byte is stored as a glyph, control codes included: a 10 or 13 here does not move the
    // cursor.
    screen_.at(screen_.cursorRow, screen_.cursorColumn) = Cell{c, colours_};
    if (screen_.cursorColumn < kColumns) {
        ++screen_.cursorColumn;
        return;
    }
    screen_.cursorColumn = 1;
    if (screen_.cursorRow < kTextWindowRows) {
        ++screen_.cursorRow;
    } else {
        screen_.cursorRow = kTextWindowRows;
        // The scroll is put off until something more is written, so a full bottom row stays in
        // place. moveCursor and clearScreen cancel it.
        pendingWrap_ = true;
    }
}

void Console::scrollTextWindow() {
    // Going from the top down, each row is copied before it is overwritten. Row 25 is never
    // touched.
    for (int row = 1; row < kTextWindowRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            screen_.at(row, column) = screen_.at(row + 1, column);
        }
    }
    for (int column = 1; column <= kColumns; ++column) {
        screen_.at(kTextWindowRows, column) = Cell{' ', colours_};
    }
    screen_.cursorRow = kTextWindowRows;
    screen_.cursorColumn = 1;
}

Key Console::pollKey() {
    return readKey(terminal_.pollKey(screen_));
}

Key Console::waitKey() {
    return readKey(terminal_.waitKey(screen_));
}

void Console::present() {
    terminal_.present(screen_);
}

// Every key passes here: the break key (Ctrl-C) ends the program wherever it is typed.
Key Console::readKey(Key key) {
    if (keys::isCharacter(key, keys::kBreak)) endProgram(kExitBreak);
    return key;
}

void Console::fatalError(int errorNumber, int location) {
    // The colours are set before the line end, so a row that scrolls in is blanked grey on black
    // too.
    colours_ = Attribute::make(7, 0, false);
    endLine();
    printText("Error " + std::to_string(errorNumber));
    printText(" at pgm-ctr: " + std::to_string(location));
    endProgram(kExitFatalError);
}

void Console::endProgram(int exitStatus, EndChoice choice) {
    // The end is an exception, so the calls in between are unwound; a handler on the way that
    // swallowed it would keep the program running.
    throw ProgramEnd{exitStatus, choice};
}

}  // namespace plectra
