// How the program ends: by unwinding to main, so that open files close and the terminal is
// restored on every path.
#pragma once

namespace plectra {

// Exit statuses of the program.
inline constexpr int kExitFarewell = 0;
inline constexpr int kExitFatalError = 1;
inline constexpr int kExitBreak = 130;

// Whether the user chose to end the program (the farewell after Quit or the menu's 3). Every
// other end (a fatal error report, the break key, a signal, a terminal that went away) leaves
// the tune in a rescue file when it holds notes that no tune file holds.
enum class EndChoice { notChosen, chosenByUser };

// Thrown by Console::endProgram (and by the terminal adapter for a signal); caught only at the
// program's top level (and by test harnesses).
struct ProgramEnd {
    int exitStatus = kExitFarewell;
    EndChoice choice = EndChoice::notChosen;
};

// A failure raised below the console (for example an index outside a tune array). The program's
// top level reports it with Console::fatalError, exactly as if the console had been called.
struct FatalError {
    int errorNumber = 0;
    int location = 0;
};

}  // namespace plectra
