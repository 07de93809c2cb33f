// The music of one long #PLAY line as several shorter lines that ZZT plays exactly as the long
// one: cut only between sounds, at most 127 sounds a line, and each new line opening with the
// octave signs and the duration that ZZT had reached at the cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tune/zzt_parse.h"

namespace plectra {

struct ZztSplit {
    std::vector<std::string> lines;  // music texts, without "#PLAY "
    // When a sound cannot stand at the start of a line of the width: its number (from 1) and
    // the characters it needs there; 0 when every sound found a place.
    std::size_t unfitSound = 0;
    std::size_t charactersNeeded = 0;
};

// How a split line states the duration it starts with.
enum class ZztLineDuration {
    whenNotDefault,  // only when it is not ZZT's default of 1 tick
    always           // on every line, "t" included
};

// Splits the music text into lines of at most maxCharacters music characters and maxSounds
// sounds. The first line begins as the music text does when that fits (so a text that fits
// one line comes back as it was); every later line with the octave and duration ZZT had
// reached. Characters ZZT skips are left out; so are signs and duration changes after the last
// sound, which change nothing that is heard.
ZztSplit splitZztMusic(std::string_view music, std::size_t maxCharacters,
                       std::size_t maxSounds = kZztSoundsPerLine,
                       ZztLineDuration lineDuration = ZztLineDuration::whenNotDefault);

// The octave signs that take ZZT from its octave 3 to the octave (1..6).
std::string zztOctaveSigns(int octave);

// The shortest duration letter with its dots and "3"s that gives the duration, or "" when no
// letter followed by at most a few changes gives it.
std::string zztDurationText(int duration);

// The text that starts a line in the octave and duration given: the octave signs, then the
// duration when it is not ZZT's default.
std::string zztLineStart(int octave, int duration);

}  // namespace plectra
