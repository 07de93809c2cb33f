#include "tune/code_octave.h"

namespace plectra {

int reachedOctave(std::string_view codeText) {
    int octave = 0;
    for (char c : codeText) {
        if (c == '+' && octave < kHighestPlayedOctave) ++octave;
        if (c == '-' && octave > kLowestPlayedOctave) --octave;
    }
    return octave;
}

}  // namespace plectra
