// The terminal's terminfo entry, read once at start with ncurses' terminfo library: the control
// sequences frames are drawn with, those that switch the terminal's modes, the sequences its
// keys send, and its colours. Nothing here writes to the terminal.
#pragma once

#include <string>
#include <vector>

#include "platform/cell_style.h"
#include "platform/frame_writer.h"
#include "platform/key_translation.h"
#include "platform/terminal_unavailable.h"

namespace plectra {

// The sequences that take the terminal into the program's full-screen modes and out again.
struct ModeCodes {
    std::string enterAlternateScreen;  // smcup
    std::string leaveAlternateScreen;  // rmcup
    std::string keypadOn;              // smkx: keys send the sequences the entry names
    std::string keypadOff;             // rmkx
    std::string cursorVisible;         // cnorm
    std::string clearScreen;           // clear
    std::string resetAttributes;       // sgr0
};

struct TerminalEntry {
    TerminalCodes codes;
    ModeCodes modes;
    std::vector<KeyBinding> keys;
    ColourMode colourMode = ColourMode::kMonochrome;
    // How each VT100 line-drawing letter is drawn (the entry's acsc, or an ASCII shape).
    std::vector<LineDrawing> lineDrawing = std::vector<LineDrawing>(128);
};

// Reads the entry that TERM names for the terminal on the descriptor. Throws
// TerminalUnavailable when there is none, or when it cannot address the cursor.
TerminalEntry readTerminalEntry(int descriptor);

// A terminfo string without its padding ("$<5>"): padding matters only below the entry's padding
// baud rate, which terminal emulators and pseudo-terminals are far above.
std::string withoutPadding(const char* text);

}  // namespace plectra
