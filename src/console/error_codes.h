// The console's own numbers in the fatal error report: error 5 for a colour or a cursor
// position out of range, and the location of each call that checks it. The other layers keep
// their numbers beside their code (tune/tune_errors.h, files/file_errors.h,
// files/printer_errors.h); location numbers are 1xxx in the console.
#pragma once

namespace plectra {

namespace errors {
inline constexpr int kIllegalFunctionCall = 5;  // colour or cursor position out of range
}  // namespace errors

namespace locations {
inline constexpr int kSetColours = 1010;
inline constexpr int kMoveCursor = 1020;
}  // namespace locations

}  // namespace plectra
