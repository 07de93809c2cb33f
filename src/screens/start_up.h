// The start of the program: the title screen, then the main menu, which hands over to the
// editor or to the farewell.
#pragma once

#include "screens/program.h"

namespace plectra {

// Runs the program from the title screen to its end; gives the exit status and the rescue file
// written, if any. Every way out (farewell, fatal error report, break key, signal) arrives here
// with the files closed.
RunOutcome runPlectra(Program& program);

// Draws the title screen with the credits and waits for any key.
void showTitle(Console& console);
// Asks for 1 (New), 2 (Load) or 3 (Quit) and hands over; never returns.
[[noreturn]] void mainMenu(Program& program);

}  // namespace plectra
