// A tab's "Tuning:" line: six note names from the low string up ("D A D G B E", "DADGBE",
// "Eb Ab Db Gb Bb Eb"), or the names guitarists give tunings ("standard", "drop D",
// "Eb standard", "half step down").
#pragma once

#include <optional>
#include <string_view>

#include "tune/tab_tuning.h"

namespace plectra {

struct TuningLine {
    std::optional<Tuning> tuning;  // nothing when the line names no tuning the reader knows
};

// The tuning line, or nothing when the line does not begin with the word "tuning".
std::optional<TuningLine> readTuningLine(std::string_view line);

}  // namespace plectra
