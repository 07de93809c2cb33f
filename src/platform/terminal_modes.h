// The terminal's modes while the program runs: termios raw input without echo or signal keys,
// the alternate screen, keypad mode and a visible cursor; and back to the shell's own modes. The
// bytes and modes of both ways are fixed when the program takes the terminal, so that a signal
// handler can switch with async-signal-safe calls only (tcsetattr and write).
#pragma once

#include <string>

#include "platform/terminfo_entry.h"

namespace plectra {

class TerminalModes {
  public:
    // Takes the terminal on the descriptor (standard input, whose modes the shell set) and
    // writes to the output descriptor. Throws TerminalUnavailable when its modes cannot be read.
    TerminalModes(int inputDescriptor, int outputDescriptor, const ModeCodes& codes);
    ~TerminalModes();
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    // Sets the program's modes.
    void enter();
    // Gives the shell its modes back; does nothing when they are back already.
    void leave() noexcept;
    bool active() const;
};

// For signal handlers, async-signal-safe: the shell's modes back (a stop, a crash), and the
// program's modes again (a continue). Both do nothing while no terminal is taken, and the
// second also once the program has given the terminal back for good (leave).
void leaveModesInHandler() noexcept;
void enterModesInHandler() noexcept;
// True while a terminal is taken and in the program's modes; async-signal-safe.
bool modesActiveInHandler() noexcept;

}  // namespace plectra
