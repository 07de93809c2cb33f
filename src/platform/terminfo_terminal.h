// The real terminal: shows the console's screen and reads PC keys, through the terminal's
// terminfo entry (ncurses' terminfo library), termios and the program's own output and key
// decoding; no curses screen library.
#pragma once

#include <chrono>
#include <memory>

#include "console/screen.h"
#include "console/terminal.h"
#include "platform/terminal_unavailable.h"

namespace plectra {

// Takes the terminal on construction and gives it back on destruction, on every way out,
// exceptions included. Every ending signal, and a terminal that has gone, ends the program
// through the key reading, which throws ProgramEnd{128 + signal} so that the stack unwinds to
// main. Throws TerminalUnavailable, before anything is written, when standard input or output is
// not a terminal or the terminal's entry cannot address the cursor.
class TerminfoTerminal : public Terminal {
  public:
    TerminfoTerminal();
    ~TerminfoTerminal() override;
    TerminfoTerminal(const TerminfoTerminal&) = delete;
    TerminfoTerminal& operator=(const TerminfoTerminal&) = delete;

    // Shows the screen at most about 60 times a second, then takes a waiting key or gives "".
    Key pollKey(const Screen& screen) override;
    // Shows the screen, then waits for a key.
    Key waitKey(const Screen& screen) override;
    // Shows the screen now.
    void present(const Screen& screen) override;

    // Ends the program as the key reading does when an ending signal has come; else returns.
    void endIfSignalled();

    // Gives the terminal back and prints the program's last screen (every row down to the last
    // one that is not blank, with its colours) to the normal terminal, where it stays readable
    // after the program has ended.
    void finish(const Screen& screen);

    // The entry, the modes and signals, the output and the input, defined with the adapter.
    struct Parts;

  private:
    // The next key read (waiting for one when `wait`), the signals looked at all along.
    Key readKey(const Screen& screen, bool wait);
    // Acts on the signal flags: an ending signal unwinds, a resize or a continue redraws.
    void takeSignals(const Screen& screen);

    std::unique_ptr<Parts> parts_;
    std::chrono::steady_clock::time_point lastFrame_{};
    int emptyPolls_ = 0;
};

}  // namespace plectra
