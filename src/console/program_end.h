// How the program ends: by unwinding to main, so that open files close and the terminal is
// restored on every path.
#pragma once

namespace plectra {

// Exit statuses of the program.
inline constexpr int kExitFarewell = 0;
inline constexpr int kExitFatalError = 1;
inline constexpr int kExitBreak = 130;

// Thrown by Console::endProgram; caught only in main (and by test harnesses).
struct ProgramEnd {
    int exitStatus = kExitFarewell;
};

// A failure raised below the console (for example an index outside a tune array). The program's
// top level reports it with Console::fatalError, exactly as if the console had been called.
struct FatalError {
    int errorNumber = 0;
    int location = 0;
};

}  // namespace plectra
