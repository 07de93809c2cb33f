// The one status line that the play command redraws while a tune sounds: the music line being
// played, with the current note marked, and the time played of the total.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plectra {

// How many characters of the music line the status line shows around the current note.
inline constexpr std::size_t kStatusMusicWidth = 44;

struct PlayStatus {
    std::string_view music;     // the music text of the line being played
    std::size_t noteBegin = 0;  // the current note's characters in music: [noteBegin, noteEnd)
    std::size_t noteEnd = 0;
    int line = 0;   // the line's number (from 1) among the lines played
    int lines = 0;  // how many lines there are
    double playedSeconds = 0;
    double totalSeconds = 0;
};

// The status line, always of the same length for the same number of lines, so that writing
// it again after a carriage return covers the last one. The current note is put in brackets;
// a long line is shown as a window around the note, cut ends marked with "..". Only printable
// ASCII comes out: any other byte of the music is shown as "?".
std::string playStatusLine(const PlayStatus& status);

// Seconds as minutes, seconds and tenths: "0:05.4", "12:00.0".
std::string minutesAndSeconds(double seconds);

}  // namespace plectra
