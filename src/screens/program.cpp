// The one place where every way out of a run becomes an exit status.
#include "screens/program.h"

#include "console/program_end.h"

namespace plectra {

int runUntilEnd(Program& program, void (*body)(Program&)) {
    try {
        try {
            body(program);
        } catch (const FatalError& failure) {
            // Close the files before the report, as the report ends the program.
            program.files.closeAll();
            program.console.fatalError(failure.errorNumber, failure.location);
        }
    } catch (const ProgramEnd& end) {
        program.files.closeAll();
        return end.exitStatus;
    }
    return kExitFarewell;  // the body returned without ending the program
}

}  // namespace plectra
