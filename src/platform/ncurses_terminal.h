// The real terminal: shows the console's screen with ncursesw and reads PC keys from it.
#pragma once

#include <memory>

#include "console/screen.h"
#include "console/terminal.h"

namespace plectra {

// Starts curses on construction and restores the terminal on destruction, on every way out,
// exceptions included. SIGTERM, SIGHUP and SIGINT end the program through the key reading, which
// throws ProgramEnd{128 + signal} so that the stack unwinds to main.
class NcursesTerminal : public Terminal {
  public:
    NcursesTerminal();
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    // Shows the screen at most about 60 times a second, then takes a waiting key or gives "".
    Key pollKey(const Screen& screen) override;
    // Shows the screen, then waits for a key.
    Key waitKey(const Screen& screen) override;

    // Ends the program as the key reading does when an ending signal has come; else returns.
    void endIfSignalled();

    // Leaves curses and prints the program's last screen (its rows down to the cursor, with
    // colours) to the normal terminal, where it stays readable after the program has ended.
    void finish(const Screen& screen);

    // The curses state, defined where curses is included.
    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plectra
