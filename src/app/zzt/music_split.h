// The split that split and zzm share: every #PLAY line of the input cut into lines of the
// width, the whole line ("#PLAY " included) counted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/zzt/command_line.h"
#include "files/music_input.h"

namespace plectra::zzt {

inline constexpr int kDefaultWidth = 42;  // ZZT's editor's line
inline constexpr int kSmallestWidth = 16;
inline constexpr int kLargestWidth = 255;

// The music texts of the split lines, in order; nothing (and a line on standard error) when a
// note cannot stand at the start of a line of the width. With a --length letter every line
// states its duration, even ZZT's default; without one (music that holds its own durations, or
// none) a line states its duration only when it is not ZZT's default.
std::optional<std::vector<std::string>> splitMusicLines(const std::vector<MusicLine>& lines,
                                                        int width, std::optional<char> length,
                                                        CommandContext& context);

// What split and zzm read: the one input's music split as --width and --length say, or the exit
// status when the input cannot be read (kExitBadInput, said on standard error) or split.
struct SplitInput {
    std::vector<std::string> lines;
    int exitStatus = kExitOk;
};
SplitInput splitOneInput(const CommandLine& line, CommandContext& context);

}  // namespace plectra::zzt
