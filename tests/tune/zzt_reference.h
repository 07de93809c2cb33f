// A second reading of a #PLAY line's music, written from ZZT's rules alone and kept apart from
// the parser under test, so that the two must agree: octave 3 and duration 1 at the start of a
// line, "+"/"-" held to octaves 1..6, a note letter with one "#" or "!" after it, "x" a rest,
// digits drums but "3", "tsiqhw" durations, "." x 3/2, "3" / 3 (whole numbers).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tune/zzt_sound.h"

namespace plectra::zztreference {

// The sounds of the music text; with limited set, only what ZZT plays of one line (its first
// 254 characters, its first 127 sounds).
inline std::vector<ZztSound> sounds(std::string_view music, bool limited) {
    if (limited && music.size() > 254) music = music.substr(0, 254);
    const std::string letters = "cdefgab";
    const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
    const std::string durationLetters = "tsiqhw";
    std::vector<ZztSound> heard;
    int octave = 3;
    int duration = 1;
    std::size_t i = 0;
    while (i < music.size()) {
        char c = music[i++];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        const std::size_t letter = letters.find(c);
        const std::size_t length = durationLetters.find(c);
        if (c == '+') {
            octave = octave < 6 ? octave + 1 : octave;
        } else if (c == '-') {
            octave = octave > 1 ? octave - 1 : octave;
        } else if (letter != std::string::npos) {
            int semitone = semitones[letter];
            if (i < music.size() && music[i] == '#') {
                ++semitone;
                ++i;
            } else if (i < music.size() && music[i] == '!') {
                --semitone;
                ++i;
            }
            heard.push_back({octave * 16 + semitone, duration});
        } else if (c == 'x') {
            heard.push_back({0, duration});
        } else if (length != std::string::npos) {
            duration = 1 << length;
        } else if (c == '.') {
            duration = duration * 3 / 2;
        } else if (c == '3') {
            duration = duration / 3;
        } else if (c >= '0' && c <= '9') {
            heard.push_back({240 + (c - '0'), duration});
        }
    }
    if (limited && heard.size() > 127) heard.resize(127);
    return heard;
}

}  // namespace plectra::zztreference
