// Plectra's entry: wires the real terminal, file system and printer to the program and runs it.
#include <cstdio>
#include <exception>

#include "app/plectra_options.h"
#include "console/console.h"
#include "console/program_end.h"
#include "files/rescue_file.h"
#include "files/text_file.h"
#include "platform/posix_file_system.h"
#include "platform/spooler_printer.h"
#include "platform/terminfo_terminal.h"
#include "screens/program.h"
#include "screens/start_up.h"
#include "tune/tune_state.h"

int main(int argc, char** argv) {
    using namespace plectra;
    // --help, --version and usage errors are answered before the terminal is touched.
    if (const auto status = handleCommandLine(argc, argv, stdout, stderr)) return *status;
    int status = kExitFatalError;
    RunOutcome outcome;
    try {
        TerminfoTerminal terminal;
        // A file operation that a signal interrupts ends the program as the key reading would.
        PosixFileSystem fileSystem([&terminal] { terminal.endIfSignalled(); });
        SpoolerPrinter printer;
        TextFiles files(fileSystem);
        Console console(terminal);
        TuneState tune;
        Program program{console, tune, files, printer, {}};
        outcome = runPlectra(program);
        status = outcome.exitStatus;
        files.closeAll();
        // Every end leaves the last screen in the terminal, a failure nobody expected too, so
        // that the code text of the tune stays readable above the failure's line.
        terminal.finish(console.screen());
    } catch (const TerminalUnavailable& e) {
        std::fprintf(stderr, "plectra: %s\n", e.what());
    } catch (const std::exception& e) {
        outcome.unexpectedFailure = e.what();
    }
    // The terminal adapter has restored the terminal by now, so these lines stay readable.
    if (outcome.unexpectedFailure) {
        std::fprintf(stderr, "plectra: unexpected failure: %s\n",
                     outcome.unexpectedFailure->c_str());
    }
    if (outcome.rescueFile) std::fputs(rescueNotice(*outcome.rescueFile).c_str(), stderr);
    return status;
}
