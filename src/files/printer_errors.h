// The printer's numbers in the fatal error report: a time-out, no paper, or the input/output
// error that it shares with the file layer. Location numbers are 34xx for the printer.
#pragma once

#include "files/file_errors.h"

namespace plectra {

namespace errors {
inline constexpr int kTimeout = 24;     // printer time-out
inline constexpr int kOutOfPaper = 27;  // printer out of paper
}  // namespace errors

namespace locations {
inline constexpr int kPrinter = 3420;
}  // namespace locations

}  // namespace plectra
