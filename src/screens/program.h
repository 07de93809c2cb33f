// Everything one run of the program works on, created once by main.
#pragma once

#include "console/colour_blocks.h"
#include "console/console.h"
#include "files/printer.h"
#include "files/text_file.h"
#include "tune/tune_state.h"

namespace plectra {

struct Program {
    Console& console;
    TuneState& tune;
    TextFiles& files;
    Printer& printer;
    RandomSource random;
};

// Runs one stage of the program (the whole start-up, or the command loop alone in tests) and
// turns every way out into an exit status: a raised FatalError becomes the fatal error report.
int runUntilEnd(Program& program, void (*body)(Program&));

}  // namespace plectra
