// The farewell: the last screen of every ordinary way out, from the menu and from Quit.
#pragma once

#include "console/console.h"

namespace plectra {

// Clears the screen, prints the farewell line in cyan and ends the program with status 0.
[[noreturn]] void farewell(Console& console);

}  // namespace plectra
