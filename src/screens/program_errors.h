// The program's own number in the fatal error report: error 7, out of memory, which the top
// level reports wherever it arose. Location numbers are 4xxx at the top level.
#pragma once

namespace plectra {

namespace errors {
inline constexpr int kOutOfMemory = 7;
}  // namespace errors

namespace locations {
inline constexpr int kTopLevel = 4010;
}  // namespace locations

}  // namespace plectra
