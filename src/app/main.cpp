// Plectra's entry: wires the real terminal, file system and printer to the program and runs it.
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/program_end.h"
#include "files/text_file.h"
#include "platform/ncurses_terminal.h"
#include "platform/posix_file_system.h"
#include "platform/spooler_printer.h"
#include "screens/start_up.h"
#include "tune/tune_state.h"

int main() {
    using namespace plectra;
    int status = kExitFatalError;
    try {
        NcursesTerminal terminal;
        // A file operation that a signal interrupts ends the program as the key reading would.
        PosixFileSystem fileSystem([&terminal] { terminal.endIfSignalled(); });
        SpoolerPrinter printer;
        TextFiles files(fileSystem);
        Console console(terminal);
        TuneState tune;
        Program program{console, tune, files, printer, {}};
        status = runPlectra(program);
        files.closeAll();
        terminal.finish(console.screen());
    } catch (const std::exception& e) {
        // The terminal adapter has already restored the terminal while unwinding.
        std::fprintf(stderr, "plectra: unexpected failure: %s\n", e.what());
    }
    return status;
}
