// The tune's numbers in the fatal error report: error 9 for an index outside a tune array or
// the note table, and where it arose. Location numbers are 2xxx in the tune.
#pragma once

namespace plectra {

namespace errors {
inline constexpr int kSubscriptOutOfRange = 9;  // index outside a tune array
}  // namespace errors

namespace locations {
inline constexpr int kTuneIndex = 2010;
inline constexpr int kNoteTable = 2210;
}  // namespace locations

}  // namespace plectra
