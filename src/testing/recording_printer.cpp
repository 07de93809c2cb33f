// The recording printer: keeps every character, faults where the test says.
#include "testing/recording_printer.h"

namespace plectra::testing {

PrinterStatus RecordingPrinter::put(unsigned char c) {
    if (fault_ != PrinterStatus::accepted && printed_.size() >= faultAt_) {
        ++refused_;
        return fault_;
    }
    printed_.push_back(static_cast<char>(c));
    return PrinterStatus::accepted;
}

PrinterStatus RecordingPrinter::endJob() {
    ++jobsEnded_;
    return endJobFault_;
}

void RecordingPrinter::failAfter(std::size_t acceptedBefore, PrinterStatus fault) {
    faultAt_ = acceptedBefore;
    fault_ = fault;
}

}  // namespace plectra::testing
