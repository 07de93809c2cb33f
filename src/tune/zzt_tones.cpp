// ZZT's note frequencies, the speaker's whole-number timer divisor and the drum tables.
#include "tune/zzt_tones.h"

#include <cmath>
#include <random>

namespace plectra {

namespace {

constexpr int kLowestOctave = 1;
constexpr int kHighestOctave = 6;
constexpr int kSemitonesInTable = 12;
constexpr int kDrumSteps = 14;

// A whole number from 0 to below limit, from the generator.
int randomBelow(std::mt19937& random, int limit) {
    return static_cast<int>(random() % static_cast<std::uint32_t>(limit));
}

// The frequency of one drum step i (1 to 14) of the drums that draw no random number.
int fixedDrumStep(int drum, int i) {
    switch (drum) {
        case 1: return i * 100 + 1000;
        case 2: return (i % 2) * 1600 + 1600 + (i % 4) * 1600;
        case 6: return (i % 2) * 880 + 880 + (i % 3) * 440;
        case 7: return 700 - 12 * i;
        default: return 0;
    }
}

}  // namespace

int zztNoteFrequency(int note) {
    const int octave = note / 16;
    const int semitone = note % 16;
    if (note <= 0 || octave < kLowestOctave || octave > kHighestOctave) return 0;
    if (semitone >= kSemitonesInTable) return 0;
    const double frequency = 32.0 * std::pow(2.0, octave) * std::pow(2.0, semitone / 12.0);
    return static_cast<int>(std::trunc(frequency));
}

double speakerPitch(int frequency) {
    if (frequency <= 0) return 0.0;
    const int divisor = kPcTimerHz / frequency;
    return divisor > 0 ? static_cast<double>(kPcTimerHz) / divisor : 0.0;
}

DrumTables makeDrumTables(std::uint32_t seed) {
    std::mt19937 random(seed);
    DrumTables tables;
    tables.steps[0] = {3200};
    for (int drum = 1; drum < kDrumCount; ++drum) {
        // The digit 3 divides the duration; it has no drum.
        if (drum == 3) continue;
        std::vector<int>& steps = tables.steps[static_cast<std::size_t>(drum)];
        for (int i = 1; i <= kDrumSteps; ++i) {
            switch (drum) {
                case 4: steps.push_back(randomBelow(random, 5000) + 500); break;
                case 5: steps.push_back(i % 2 == 1 ? 1600 : randomBelow(random, 1600) + 800); break;
                case 8: steps.push_back(i * 20 + 1200 - randomBelow(random, 40 * i)); break;
                case 9: steps.push_back(randomBelow(random, 440) + 220); break;
                default: steps.push_back(fixedDrumStep(drum, i)); break;
            }
        }
    }
    return tables;
}

}  // namespace plectra
