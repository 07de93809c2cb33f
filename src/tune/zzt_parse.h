// ZZT's music parser: what ZZT makes of the music text of one #PLAY line (the characters after
// "#PLAY "). Every line starts in octave 3 with duration 1; "+" and "-" move the octave only
// within 1..6; letters are notes, "x" a rest, digits drums (but "3", which divides the
// duration); "t s i q h w" set the duration, "." multiplies it by 3/2 and "3" divides it by 3;
// every other character is skipped.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "tune/zzt_sound.h"

namespace plectra {

inline constexpr int kZztStartOctave = 3;
inline constexpr int kZztLowestOctave = 1;
inline constexpr int kZztHighestOctave = 6;
inline constexpr int kZztStartDuration = 1;
// ZZT reads at most this many music characters of a line (255 after "#play", the blank counted).
inline constexpr std::size_t kZztMusicCharacters = 254;
// ZZT plays at most this many sounds (notes, rests and drums) of one line.
inline constexpr std::size_t kZztSoundsPerLine = 127;
// Durations are counted up to this many ticks and held there, so that a long run of dots
// cannot overflow; ZZT's own durations never come near it.
inline constexpr int kZztDurationCeiling = 1 << 24;

// What one piece of the music text is to ZZT.
enum class ZztTokenKind {
    sound,           // a note letter (with its "#" or "!"), a rest "x" or a drum digit
    octaveSign,      // "+" or "-", applied or lost to the 1..6 hold
    durationLetter,  // t s i q h w
    durationChange,  // "." or "3"
    skipped          // a character ZZT does not know
};

struct ZztToken {
    ZztTokenKind kind = ZztTokenKind::skipped;
    std::size_t position = 0;          // of its first character in the music text, from 0
    std::size_t length = 1;            // characters it takes
    int octave = kZztStartOctave;      // the octave after it
    int duration = kZztStartDuration;  // the duration after it
    bool lost = false;                 // an octave sign beyond the hold
    ZztSound sound;                    // for a sound
};

// The music text cut into tokens, with the octave and duration that ZZT has after each. No
// limit of ZZT's interpreter is applied: every character is read.
std::vector<ZztToken> tokenizeZztMusic(std::string_view music);

// The duration after a "." or a "3", held at kZztDurationCeiling.
int changedZztDuration(int duration, char change);

// The duration that a duration letter sets (t 1, s 2, i 4, q 8, h 16, w 32), or 0 for any
// other character.
int zztDurationOfLetter(char letter);

struct ZztLostSign {
    std::size_t position = 0;  // in the music text, from 0
    char sign = '+';
};

struct ZztSkipped {
    std::size_t position = 0;  // in the music text, from 0
    char character = ' ';
};

// Whether the parse keeps to what ZZT's interpreter reads and plays of one line.
enum class ZztLimits {
    none,    // every character read, every sound kept: the music the text describes
    applied  // the first 254 characters read, the first 127 sounds kept: what ZZT plays
};

struct ZztMusic {
    std::vector<ZztSound> sounds;
    std::vector<std::size_t> soundPositions;  // where each sound's text starts
    std::vector<ZztLostSign> lostSigns;
    std::vector<ZztSkipped> skipped;
    std::size_t soundsInText = 0;      // every sound of the characters read, kept or not
    std::size_t charactersRead = 0;    // of the music text
    int octave = kZztStartOctave;      // where the characters read leave ZZT
    int duration = kZztStartDuration;  // the duration in force after them
};

// Parses the music text of one #PLAY line.
ZztMusic parseZztMusic(std::string_view music, ZztLimits limits);

// The ticks of all the sounds together.
long long zztTicks(const std::vector<ZztSound>& sounds);

}  // namespace plectra
