// Everything one run of the program works on, created once by main.
#pragma once

#include <optional>
#include <string>

#include "console/colour_blocks.h"
#include "console/console.h"
#include "console/program_end.h"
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

// How a run ended, for main to tell the user once the terminal is restored.
struct RunOutcome {
    int exitStatus = kExitFatalError;
    // The rescue file the tune was written to, if any.
    std::optional<std::string> rescueFile;
    // What an exception that nobody expected said; nullopt when there was none.
    std::optional<std::string> unexpectedFailure;
};

// Runs one stage of the program (the whole start-up, or the command loop alone in tests) and
// turns every way out into the end it makes: a raised FatalError becomes the fatal error
// report, running out of memory the report of error 7. The files are closed on every way out.
ProgramEnd runUntilEnd(Program& program, void (*body)(Program&));

// Runs the stage as runUntilEnd does, then, on every end the user did not choose (an exception
// that nobody expected included), writes the tune to a rescue file when it holds notes that no
// tune file written or read in this run holds.
RunOutcome runToEnd(Program& program, void (*body)(Program&));

}  // namespace plectra
