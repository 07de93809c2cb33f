// The line printer as the system's print spooler: the characters of one print are collected
// and handed to `lp` as one job for the default destination when the job ends.
//
// The spooler's programs are started directly (no shell) with fixed arguments; nothing the
// user typed reaches a command line. Their messages are discarded, since they follow the
// locale; what counts is their exit status and, for the destination's state, the
// "printer-state-reasons=" option that `lpoptions` lists. How the answers become statuses:
//   the default destination reports "media-empty"                        -> outOfPaper
//   lp cannot be started, is ended by a signal, exits non-zero, or stops
//   reading the job                                                      -> ioError
//   the spooler has not taken the job within the time bound             -> timeout
//                                                                          (and is stopped)
// An ending signal during a print ends the program at once: the program running is killed and
// reaped, and ProgramEnd{128 + signal} unwinds from endJob.
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "files/printer.h"

namespace plectra {

// The spooler programs a SpoolerPrinter runs, and its time bound for one print.
struct SpoolerCommands {
    // Takes the job on standard input for the default destination (a path, or a name looked
    // up on PATH).
    std::string lp = "lp";
    // Lists the default destination's options; "" skips the look at its state.
    std::string lpoptions = "lpoptions";
    std::chrono::milliseconds timeout{10000};
};

class SpoolerPrinter : public Printer {
  public:
    // The system's own spooler programs and time bound.
    SpoolerPrinter() = default;
    explicit SpoolerPrinter(SpoolerCommands commands) : commands_(std::move(commands)) {}

    // Collects the character; the spooler sees nothing before endJob.
    PrinterStatus put(unsigned char c) override;
    // Hands the collected characters to the spooler as one job and forgets them.
    PrinterStatus endJob() override;

  private:
    SpoolerCommands commands_;
    std::string job_;
};

}  // namespace plectra
