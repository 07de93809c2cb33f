// Error numbers of the fatal error report, and the location numbers that say where it arose.
#pragma once

namespace plectra {

namespace errors {
inline constexpr int kTimeout = 24;             // printer time-out
inline constexpr int kOutOfPaper = 27;          // printer out of paper
inline constexpr int kIllegalFunctionCall = 5;  // colour or cursor position out of range
inline constexpr int kSubscriptOutOfRange = 9;  // index outside a tune array
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;  // printer input/output error
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace errors

// Each place that can fail has its own fixed location number, so a report tells where it arose:
// 1xxx the console, 2xxx the tune, 31xx the file layer (open, read, write), 34xx the printer.
namespace locations {
inline constexpr int kSetColours = 1010;
inline constexpr int kMoveCursor = 1020;
inline constexpr int kTuneIndex = 2010;
inline constexpr int kNoteTable = 2210;
inline constexpr int kOpenForReading = 3110;
inline constexpr int kOpenForWriting = 3120;
inline constexpr int kReadField = 3130;
inline constexpr int kWriteItem = 3140;
inline constexpr int kPrinter = 3420;
}  // namespace locations

}  // namespace plectra
