// ZZT's music parser, as a tokenizer that keeps the octave and duration after every token.
#include "tune/zzt_parse.h"

#include <algorithm>
#include <array>

namespace plectra {

namespace {

// The step of 16 leaves a gap between octaves: b# in octave 3 is 3 x 16 + 12 = 60, still below the
// 64 of c in octave 4. The highest note, b# in octave 6, is 108, so no note reaches kDrumBase.
constexpr int kSemitonesPerOctave = 16;  // a note is octave x 16 + semitone
constexpr int kDrumBase = 240;
constexpr char kTriplet = '3';
constexpr char kDot = '.';

// The letter made small; any other character as it is.
char lowerCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The semitone of a note letter a..g within its octave (c 0 ... b 11).
int semitoneOfLetter(char letter) {
    // The letter must already be a small a to g, because it indexes the array unchecked; the
    // tokenizer tests that range before it calls.
    constexpr std::array<int, 7> kSemitones = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    return kSemitones[static_cast<std::size_t>(letter - 'a')];
}

}  // namespace

int zztDurationOfLetter(char letter) {
    switch (lowerCase(letter)) {
        case 't': return 1;
        case 's': return 2;
        case 'i': return 4;
        case 'q': return 8;
        case 'h': return 16;
        case 'w': return 32;
        default: return 0;
    }
}

// Both changes round down: "3" turns 8 into 2 and 1 into 0, and a duration of 0 stays 0 until a
// duration letter sets a new one. A dot leaves 1 at 1. Any change other than "3" is treated as a
// dot.
int changedZztDuration(int duration, char change) {
    if (change == kTriplet) return duration / 3;
    // Widened first, so that the product cannot overflow before the ceiling is applied.
    const long long longer = static_cast<long long>(duration) * 3 / 2;
    return static_cast<int>(std::min<long long>(longer, kZztDurationCeiling));
}

std::vector<ZztToken> tokenizeZztMusic(std::string_view music) {
    std::vector<ZztToken> tokens;
    tokens.reserve(music.size());
    int octave = kZztStartOctave;
    int duration = kZztStartDuration;
    for (std::size_t i = 0; i < music.size(); ++i) {
        const char c = lowerCase(music[i]);
        ZztToken token;
        token.position = i;
        if (c == '+' || c == '-') {
            token.kind = ZztTokenKind::octaveSign;
            if (c == '+' && octave < kZztHighestOctave) {
                ++octave;
            } else if (c == '-' && octave > kZztLowestOctave) {
                --octave;
            } else {
                token.lost = true;
            }
        } else if (c >= 'a' && c <= 'g') {
            token.kind = ZztTokenKind::sound;
            int semitone = semitoneOfLetter(c);
            // The sign belongs to the note only when it follows directly; stepping past it keeps
            // it from being read again as a skipped character.
            if (i + 1 < music.size() && (music[i + 1] == '#' || music[i + 1] == '!')) {
                semitone += music[i + 1] == '#' ? 1 : -1;
                token.length = 2;
                ++i;
            }
            token.sound = {octave * kSemitonesPerOctave + semitone, duration};
        } else if (c == 'x') {
            token.kind = ZztTokenKind::sound;
            token.sound = {0, duration};
        } else if (c == kTriplet || c == kDot) {
            // Tested before the digits, or "3" would become a drum.
            token.kind = ZztTokenKind::durationChange;
            duration = changedZztDuration(duration, c);
        } else if (c >= '0' && c <= '9') {
            token.kind = ZztTokenKind::sound;
            token.sound = {kDrumBase + (c - '0'), duration};
        } else if (zztDurationOfLetter(c) != 0) {
            token.kind = ZztTokenKind::durationLetter;
            duration = zztDurationOfLetter(c);
        }
        // A character that no branch took keeps the token's defaults, skipped and one character
        // long, and still records the octave and duration in force.
        token.octave = octave;
        token.duration = duration;
        tokens.push_back(token);
    }
    return tokens;
}

ZztMusic parseZztMusic(std::string_view music, ZztLimits limits) {
    ZztMusic parsed;
    // The cut counts characters, not tokens: when a note letter is the 254th, its "#" falls away
    // and the plain note is parsed.
    const std::string_view read =
        limits == ZztLimits::applied ? music.substr(0, kZztMusicCharacters) : music;
    parsed.charactersRead = read.size();
    for (const ZztToken& token : tokenizeZztMusic(read)) {
        // Taken from each token, even a sound past the limit, so the last one leaves the state at
        // the end of the text read.
        parsed.octave = token.octave;
        parsed.duration = token.duration;
        switch (token.kind) {
            case ZztTokenKind::sound:
                // Counted before the limit is tested: 130 notes with limits applied give 130 here
                // but 127 kept.
                ++parsed.soundsInText;
                if (limits == ZztLimits::none || parsed.sounds.size() < kZztSoundsPerLine) {
                    parsed.sounds.push_back(token.sound);
                    parsed.soundPositions.push_back(token.position);
                }
                break;
            case ZztTokenKind::octaveSign:
                if (token.lost) parsed.lostSigns.push_back({token.position, read[token.position]});
                break;
            case ZztTokenKind::skipped:
                parsed.skipped.push_back({token.position, read[token.position]});
                break;
            case ZztTokenKind::durationLetter:
            case ZztTokenKind::durationChange: break;
        }
    }
    return parsed;
}

long long zztTicks(const std::vector<ZztSound>& sounds) {
    // Wider than int because 128 sounds at the duration ceiling already add up to 2^31.
    long long ticks = 0;
    for (const ZztSound& sound : sounds) ticks += sound.duration;
    return ticks;
}

}  // namespace plectra
