// What printing needs from the system: a line printer that takes one character at a time.
#pragma once

namespace plectra {

// What the printer answers to a character or to the end of a job.
enum class PrinterStatus { accepted, outOfPaper, ioError, timeout };

class Printer {
  public:
    virtual ~Printer() = default;
    // Sends one character; the printer accepts it or reports a fault.
    virtual PrinterStatus put(unsigned char c) = 0;
    // Ends the job (the spooler takes it now); accepted or a fault.
    virtual PrinterStatus endJob() = 0;
};

}  // namespace plectra
