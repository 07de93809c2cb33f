// Open pitches of a six-string tuning and the notes at their frets.
#include "tune/tab_tuning.h"

#include <cctype>
#include <cstddef>

namespace plectra {

namespace {

constexpr int kOctaveSemitones = 12;
constexpr int kLowestTuningStep = -6;  // semitones from standard, down
constexpr int kHighestTuningStep = 5;  // and up

// The pitch class of the letters c d e f g a b.
std::optional<int> letterPitchClass(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'c': return 0;
        case 'd': return 2;
        case 'e': return 4;
        case 'f': return 5;
        case 'g': return 7;
        case 'a': return 9;
        case 'b': return 11;
        default: return std::nullopt;
    }
}

}  // namespace

Tuning standardTuning() {
    Tuning tuning;
    for (int line = 1; line <= kTabStrings; ++line) {
        tuning.openPitches[static_cast<std::size_t>(line - 1)] = openStringPitch(line);
    }
    return tuning;
}

std::optional<int> pitchClassOf(std::string_view name) {
    if (name.empty() || name.size() > 2) return std::nullopt;
    const std::optional<int> letter = letterPitchClass(name[0]);
    if (!letter) return std::nullopt;
    if (name.size() == 1) return letter;
    if (name[1] == '#') return (*letter + 1) % kOctaveSemitones;
    if (name[1] == 'b') return (*letter + kOctaveSemitones - 1) % kOctaveSemitones;
    return std::nullopt;
}

int openPitchNear(int line, int pitchClass) {
    const int standard = openStringPitch(line);
    // The step from the standard pitch up to the pitch class, then moved into the range.
    int step = ((pitchClass - standard) % kOctaveSemitones + kOctaveSemitones) % kOctaveSemitones;
    if (step > kHighestTuningStep) step -= kOctaveSemitones;
    static_assert(kHighestTuningStep - kLowestTuningStep == kOctaveSemitones - 1);
    return standard + step;
}

int pitchAtFret(const Tuning& tuning, int line, int fret) {
    return tuning.openPitches.at(static_cast<std::size_t>(line - 1)) + fret;
}

Note noteAtFret(const Tuning& tuning, int line, int fret) {
    return noteOfPitch(pitchAtFret(tuning, line, fret));
}

}  // namespace plectra
