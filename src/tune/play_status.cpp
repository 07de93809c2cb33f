// Text of the play command's status line.
#include "tune/play_status.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plectra {

namespace {

// The byte if a terminal shows it as itself, "?" otherwise (control bytes, bytes above 126).
char shownAs(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code >= 0x20 && code <= 0x7e ? byte : '?';
}

// The text with every byte a terminal would act on shown as "?".
std::string shown(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), shownAs);
    return out;
}

// The music with the note in brackets, padded to kStatusMusicWidth characters. A line too
// long for that is cut to a window around the note, "..", marking each cut end.
std::string markedMusic(std::string_view music, std::size_t noteBegin, std::size_t noteEnd) {
    constexpr std::size_t kMark = 2;  // ".." or the two brackets
    noteEnd = std::min(noteEnd, music.size());
    noteBegin = std::min(noteBegin, noteEnd);
    // A note's text longer than the window leaves room (shows its start only).
    noteEnd = std::min(noteEnd, noteBegin + (kStatusMusicWidth - 3 * kMark));
    const std::size_t noteLength = noteEnd - noteBegin;
    const std::size_t around = kStatusMusicWidth - kMark - noteLength;

    std::size_t from = 0;
    std::size_t to = music.size();
    if (music.size() - noteLength > around) {
        const std::size_t budget = around - 2 * kMark;
        std::size_t left = std::min(noteBegin, budget / 2);
        const std::size_t right = std::min(music.size() - noteEnd, budget - left);
        left = std::min(noteBegin, budget - right);
        from = noteBegin - left;
        to = noteEnd + right;
        // An end that is not cut needs no mark; its room goes to the other side.
        if (from == 0) to = std::min(music.size(), to + kMark);
        if (to == music.size()) from = from > kMark ? from - kMark : 0;
    }

    std::string out = from > 0 ? ".." : "";
    out += shown(music.substr(from, noteBegin - from));
    out += '[' + shown(music.substr(noteBegin, noteLength)) + ']';
    out += shown(music.substr(noteEnd, to - noteEnd));
    if (to < music.size()) out += "..";
    out.append(kStatusMusicWidth - std::min(out.size(), kStatusMusicWidth), ' ');
    return out;
}

}  // namespace

std::string minutesAndSeconds(double seconds) {
    const auto tenths = static_cast<long long>(std::floor(std::max(0.0, seconds) * 10.0));
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60,
                  tenths % 10);
    return text;
}

std::string playStatusLine(const PlayStatus& status) {
    const std::string count = std::to_string(status.lines);
    std::string line = std::to_string(status.line);
    line.insert(0, count.size() > line.size() ? count.size() - line.size() : 0, ' ');
    return "line " + line + "/" + count + "  " +
           markedMusic(status.music, status.noteBegin, status.noteEnd) + "  " +
           minutesAndSeconds(status.playedSeconds) + " / " + minutesAndSeconds(status.totalSeconds);
}

}  // namespace plectra
