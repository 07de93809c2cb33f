// The "Tuning:" line of a tab: six names from the low string up, or a tuning's common name.
#include "files/tab_tuning_line.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace plectra {
namespace {

// Standard tuning's open pitches with each string moved by the semitones given, top string
// (line 1) first.
Tuning moved(std::array<int, 6> steps) {
    // steps and openPitches share their order, so the last entry moves the low string; drop D is
    // therefore -2 at the end.
    Tuning tuning = standardTuning();
    for (std::size_t i = 0; i < steps.size(); ++i) tuning.openPitches[i] += steps[i];
    return tuning;
}

TEST(TabTuningLineTest, NamesAndCommonNamesOfTunings) {
    const Tuning standard = standardTuning();
    const Tuning dropD = moved({0, 0, 0, 0, 0, -2});
    const Tuning halfDown = moved({-1, -1, -1, -1, -1, -1});
    // Named from the low string up this is D G D G B D: the low E, the A and the top E each drop
    // by two semitones.
    const Tuning openG = moved({-2, 0, 0, 0, -2, -2});
    const std::vector<std::pair<std::string, Tuning>> known = {
        {"Tuning: E A D G B E", standard},
        {"tuning: standard", standard},
        {"TUNING = Standard (EADGBE)", standard},
        {"Tuning: D A D G B E", dropD},
        {"Tuning: DADGBE", dropD},
        {"Tuning - Drop D", dropD},
        {"  Tuning: drop-D (D A D G B E)", dropD},
        {"Tuning: Eb Ab Db Gb Bb Eb", halfDown},
        {"Tuning: EbAbDbGbBbEb", halfDown},
        {"Tuning: Eb standard", halfDown},
        {"Tuning: half step down", halfDown},
        {"Tuning: whole step down", moved({-2, -2, -2, -2, -2, -2})},
        {"Tuning: D standard", moved({-2, -2, -2, -2, -2, -2})},
        {"Tuning: d g d g b d", openG},
        {"Tuning\tD, G, D, G, B, D", openG},
    };
    for (const auto& [line, tuning] : known) {
        // The result has two levels: the outer optional tells whether the line is a tuning line,
        // the inner one whether its tuning was understood.
        const std::optional<TuningLine> read = readTuningLine(line);
        ASSERT_TRUE(read.has_value()) << line;
        // Both asserts guard the dereference that follows.
        ASSERT_TRUE(read->tuning.has_value()) << line;
        EXPECT_EQ(read->tuning->openPitches, tuning.openPitches) << line;
    }
    // These are tuning lines whose value cannot be used; five names are one too few, and no
    // partial tuning is returned.
    for (const char* unknown : {"Tuning: open sesame", "Tuning:", "Tuning: E A D G B"}) {
        const std::optional<TuningLine> read = readTuningLine(unknown);
        ASSERT_TRUE(read.has_value()) << unknown;
        EXPECT_FALSE(read->tuning.has_value()) << unknown;
    }
    // The line must begin with the whole word, so a longer word or one standing before it gives no
    // result at all.
    for (const char* notATuningLine : {"Tunings are fun", "My tuning: drop D", "e|-0-|", ""}) {
        EXPECT_FALSE(readTuningLine(notATuningLine).has_value()) << notATuningLine;
    }
}

}  // namespace
}  // namespace plectra
