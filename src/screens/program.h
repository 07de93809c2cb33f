// Everything one run of the program works on, created once by main.
#pragma once

#include "console/console.h"
#include "console/message_box.h"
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

// Runs the program from the title screen to its end; gives the exit status. Every way out
// (farewell, fatal error report, break key) arrives here with the files closed.
int runPlectra(Program& program);

// Runs one stage of the program (the whole start-up, or the command loop alone in tests) and
// turns every way out into an exit status: a raised FatalError becomes the fatal error report.
int runUntilEnd(Program& program, void (*body)(Program&));

}  // namespace plectra
