// The file layer's numbers in the fatal error report, and the location of each step that can
// fail. Location numbers are 31xx in the file layer.
#pragma once

namespace plectra {

namespace errors {
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError =
    57;  // a read, or putting a written file in place, that fails (the printer shares it)
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace errors

namespace locations {
inline constexpr int kOpenForReading = 3110;
inline constexpr int kOpenForWriting = 3120;
inline constexpr int kReadField = 3130;
inline constexpr int kWriteItem = 3140;
}  // namespace locations

}  // namespace plectra
