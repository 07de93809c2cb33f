// The editor screen and the command loop that is the program's home once a tune is open.
#pragma once

#include "screens/program.h"

namespace plectra {

// Clears the screen and draws the tab, the code line and the legend.
void editorScreen(const TuneState& tune, Console& console);

// Takes one key after another and runs its command; ends only through Quit or a fatal error.
[[noreturn]] void commandLoop(Program& program);

}  // namespace plectra
