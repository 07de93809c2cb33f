// The one place where every way out of a run becomes an exit status, and where the tune is
// rescued when the user did not choose the end.
#include "screens/program.h"

#include <exception>
#include <new>

#include "files/rescue_file.h"
#include "screens/program_errors.h"
#include "tune/filed_tunes.h"

namespace plectra {

ProgramEnd runUntilEnd(Program& program, void (*body)(Program&)) {
    try {
        try {
            body(program);
        } catch (const FatalError& failure) {
            // Close the files before the report, as the report ends the program.
            program.files.closeAll();
            program.console.fatalError(failure.errorNumber, failure.location);
        } catch (const std::bad_alloc&) {
            program.files.closeAll();
            program.console.fatalError(errors::kOutOfMemory, locations::kTopLevel);
        }
    } catch (const ProgramEnd& end) {
        program.files.closeAll();
        return end;
    }
    return ProgramEnd{};  // the body returned without ending the program
}

RunOutcome runToEnd(Program& program, void (*body)(Program&)) {
    RunOutcome outcome;
    ProgramEnd end{kExitFatalError, EndChoice::notChosen};
    try {
        end = runUntilEnd(program, body);
    } catch (const std::exception& failure) {
        program.files.closeAll();
        outcome.unexpectedFailure = failure.what();
    }
    outcome.exitStatus = end.exitStatus;
    if (end.choice == EndChoice::chosenByUser) return outcome;
    try {
        if (const std::optional<TuneContent> tune = unfiledTune(program.tune)) {
            outcome.rescueFile = writeRescueFile(program.files.fileSystem(), *tune);
        }
    } catch (...) {
        // A tune that cannot even be looked at (memory, an index) cannot be rescued.
    }
    return outcome;
}

}  // namespace plectra
