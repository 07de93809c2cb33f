#include "screens/program.h"

#include "console/program_end.h"
#include "screens/start_up.h"

namespace plectra {

int runPlectra(Program& program) {
    try {
        try {
            showTitle(program.console);
            mainMenu(program);
        } catch (const FatalError& failure) {
            // Close the files before the report, as the report ends the program.
            program.files.closeAll();
            program.console.fatalError(failure.errorNumber, failure.location);
        }
    } catch (const ProgramEnd& end) {
        program.files.closeAll();
        return end.exitStatus;
    }
    return kExitFatalError;  // not reached: every way out of the program is a ProgramEnd
}

}  // namespace plectra
