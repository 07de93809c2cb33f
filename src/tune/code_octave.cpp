// The octave that ZZT reaches by playing a code text, and the signs that move it.
#include "tune/code_octave.h"

#include <algorithm>
#include <cstdlib>

namespace plectra {

int reachedOctave(std::string_view codeText) {
    int octave = 0;
    for (char c : codeText) {
        if (c == '+' && octave < kHighestPlayedOctave) ++octave;
        if (c == '-' && octave > kLowestPlayedOctave) --octave;
    }
    return octave;
}

std::string octaveSigns(int fromOctave, int toOctave) {
    const int difference = toOctave - fromOctave;
    return std::string(static_cast<std::size_t>(std::abs(difference)), difference > 0 ? '+' : '-');
}

int octaveAfterNote(int noteOctave) {
    return std::clamp(noteOctave, kLowestPlayedOctave, kHighestPlayedOctave);
}

}  // namespace plectra
