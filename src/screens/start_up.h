// The title screen, the main menu and the farewell.
#pragma once

#include "screens/program.h"

namespace plectra {

void showTitle(Console& console);
// Asks for 1 (New), 2 (Load) or 3 (Quit) and hands over; never returns.
[[noreturn]] void mainMenu(Program& program);
[[noreturn]] void farewell(Console& console);

}  // namespace plectra
