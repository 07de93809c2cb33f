// A printer for tests: records every character, and reports a fault when told to.
#pragma once

#include <cstddef>
#include <string>

#include "files/printer.h"

namespace plectra::testing {

// A Printer that keeps what it was sent.
class RecordingPrinter : public Printer {
  public:
    // Records the character, or reports the fault set up for it.
    PrinterStatus put(unsigned char c) override;
    // Counts the job, and reports the fault set up for its end.
    PrinterStatus endJob() override;

    // Reports the fault for the character after `acceptedBefore` accepted ones.
    void failAfter(std::size_t acceptedBefore, PrinterStatus fault);
    // Reports the fault when the job ends, after every character was accepted.
    void failEndJob(PrinterStatus fault) { endJobFault_ = fault; }

    // Every character accepted, and how many jobs were ended.
    const std::string& printed() const { return printed_; }
    int jobsEnded() const { return jobsEnded_; }
    // How many characters were answered with the fault.
    int refused() const { return refused_; }

  private:
    std::string printed_;
    int jobsEnded_ = 0;
    int refused_ = 0;
    PrinterStatus fault_ = PrinterStatus::accepted;
    std::size_t faultAt_ = 0;
    PrinterStatus endJobFault_ = PrinterStatus::accepted;
};

}  // namespace plectra::testing
