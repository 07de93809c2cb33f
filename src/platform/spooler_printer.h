// The line printer as the system's print spooler: the characters of one print are collected
// and handed to `lp` as one job for the default destination when the job ends.
//
// `lp` is started directly (no shell) with fixed arguments and reads the job from a pipe;
// its output is discarded and only its exit status counts, since its messages follow the
// locale. How the spooler's answers become printer statuses:
//   lp cannot be started, is ended by a signal, or exits non-zero -> ioError
//   lp has not taken the job and exited within the time bound    -> timeout (lp is stopped)
#pragma once

#include <chrono>
#include <string>

#include "files/printer.h"

namespace plectra {

class SpoolerPrinter : public Printer {
  public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    // The real spooler: `lp` found on PATH, the default time bound.
    SpoolerPrinter();
    // Another spooler command (a path, or a name looked up on PATH) and time bound; the
    // command gets the same fixed arguments as `lp`.
    SpoolerPrinter(std::string lpProgram, std::chrono::milliseconds timeout);

    // Collects the character; the spooler sees nothing before endJob.
    PrinterStatus put(unsigned char c) override;
    // Hands the collected characters to the spooler as one job and forgets them.
    PrinterStatus endJob() override;

  private:
    std::string lpProgram_;
    std::chrono::milliseconds timeout_;
    std::string job_;
};

}  // namespace plectra
