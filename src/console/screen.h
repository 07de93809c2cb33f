// The 80 x 25 cells of the PC colour text screen, with the cursor, as plain data.
// Rows and columns are 1-based, as the program addresses them.
#pragma once

#include <array>
#include <cstdint>

namespace plectra {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
// Rows 1 to 24 scroll; row 25 never moves.
inline constexpr int kTextWindowRows = 24;

// A PC text attribute: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Attribute {
    std::uint8_t value = 0x07;

    // The attribute of a foreground (0-15), a background (0-7) and the blink bit.
    static constexpr Attribute make(int foreground, int background, bool blink) {
        return Attribute{static_cast<std::uint8_t>(
            (foreground & 0x0F) | ((background & 0x07) << 4) | (blink ? 0x80 : 0))};
    }
    // Its three parts.
    constexpr int foreground() const { return value & 0x0F; }
    constexpr int background() const { return (value >> 4) & 0x07; }
    constexpr bool blink() const { return (value & 0x80) != 0; }
    friend constexpr bool operator==(Attribute, Attribute) = default;
};

// One character cell: its glyph and its colours.
struct Cell {
    std::uint8_t glyph = ' ';  // a code page 437 byte
    Attribute attribute;
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// Every cell of the screen, row by row, and the cursor.
struct Screen {
    std::array<Cell, kRows * kColumns> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;

    // The cell at a 1-based row and column.
    Cell& at(int row, int column) { return cells[(row - 1) * kColumns + (column - 1)]; }
    const Cell& at(int row, int column) const { return cells[(row - 1) * kColumns + (column - 1)]; }
    friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace plectra
