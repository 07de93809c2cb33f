// The splitter: the long line's tokens are copied line by line; the first sound of every line
// is preceded by the octave and duration that ZZT had reached before it in the long line.
#include "tune/zzt_split.h"

#include <deque>
#include <map>
#include <utility>

namespace plectra {

namespace {

// How many characters a duration text may have when it is looked for among the shortest.
constexpr std::size_t kLongestDurationText = 6;
constexpr std::string_view kDurationLetters = "tsiqhw";

// The duration as the long line reached it: its last letter (or "t", the default's equal) and
// every change after it.
struct DurationSoFar {
    int value = kZztStartDuration;
    std::string text = "t";
};

}  // namespace

std::string zztOctaveSigns(int octave) {
    if (octave >= kZztStartOctave) return std::string(octave - kZztStartOctave, '+');
    return std::string(kZztStartOctave - octave, '-');
}

std::string zztDurationText(int duration) {
    // Breadth first over letter + changes, so the first text found is a shortest one.
    std::deque<std::pair<int, std::string>> waiting;
    for (char letter : kDurationLetters) {
        waiting.emplace_back(zztDurationOfLetter(letter), std::string(1, letter));
    }
    while (!waiting.empty()) {
        auto [value, text] = waiting.front();
        waiting.pop_front();
        if (value == duration) return text;
        if (text.size() == kLongestDurationText) continue;
        for (char change : {'.', '3'}) {
            waiting.emplace_back(changedZztDuration(value, change), text + change);
        }
    }
    return {};
}

std::string zztLineStart(int octave, int duration) {
    std::string start = zztOctaveSigns(octave);
    if (duration != kZztStartDuration) start += zztDurationText(duration);
    return start;
}

ZztSplit splitZztMusic(std::string_view music, std::size_t maxCharacters, std::size_t maxSounds,
                       ZztLineDuration lineDuration) {
    ZztSplit split;
    const std::vector<ZztToken> tokens = tokenizeZztMusic(music);
    int octave = kZztStartOctave;  // before the token at hand, in the long line
    DurationSoFar duration;
    std::string pending;         // the signs and duration changes since the last sound
    bool pendingLetter = false;  // whether they hold a duration letter
    std::string line;
    std::size_t soundsInLine = 0;
    std::size_t soundNumber = 0;
    std::map<int, std::string> shortestDurations;  // found so far in this split
    for (const ZztToken& token : tokens) {
        const std::string_view text = music.substr(token.position, token.length);
        if (token.kind == ZztTokenKind::sound) {
            ++soundNumber;
            const bool joins = soundsInLine > 0 && soundsInLine < maxSounds &&
                               line.size() + pending.size() + text.size() <= maxCharacters;
            if (joins) {
                line += pending;
                line += text;
                ++soundsInLine;
            } else {
                if (soundsInLine > 0) split.lines.push_back(std::move(line));
                // The first line begins as the long line does when that fits (a sign lost to
                // the hold stays, for check to name); any other line as ZZT stands at the cut.
                const bool asWritten =
                    soundNumber == 1 &&
                    (lineDuration == ZztLineDuration::whenNotDefault || pendingLetter) &&
                    pending.size() + text.size() <= maxCharacters;
                std::string start = asWritten ? pending : zztOctaveSigns(octave);
                if (!asWritten && (duration.value != kZztStartDuration ||
                                   lineDuration == ZztLineDuration::always)) {
                    auto known = shortestDurations.find(duration.value);
                    if (known == shortestDurations.end()) {
                        known = shortestDurations
                                    .emplace(duration.value, zztDurationText(duration.value))
                                    .first;
                    }
                    start += known->second.empty() ? duration.text : known->second;
                }
                line = start + std::string(text);
                soundsInLine = 1;
                if (line.size() > maxCharacters) {
                    split.lines.clear();
                    split.unfitSound = soundNumber;
                    split.charactersNeeded = line.size();
                    return split;
                }
            }
            pending.clear();
            pendingLetter = false;
        } else if (token.kind != ZztTokenKind::skipped) {
            pending += text;
            if (token.kind == ZztTokenKind::durationLetter) {
                duration.text = std::string(text);
                pendingLetter = true;
            }
            if (token.kind == ZztTokenKind::durationChange) duration.text += text;
        }
        octave = token.octave;
        duration.value = token.duration;
    }
    if (soundsInLine > 0) split.lines.push_back(std::move(line));
    return split;
}

}  // namespace plectra
