// What wav and play share: their options, and the music of the input rendered as ZZT sounds it
// on the PC speaker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/zzt/command_line.h"
#include "files/music_input.h"
#include "tune/zzt_sounding.h"
#include "tune/zzt_tones.h"

namespace plectra::zzt {

inline constexpr int kDefaultRate = 44100;
inline constexpr int kLowestRate = 8000;
inline constexpr int kHighestRate = 96000;
// ZZT's queue holds at most 127 sounds of at most 255 ticks (its duration is one byte): about
// half an hour. Music that would last longer is not rendered.
inline constexpr std::int64_t kLongestSoundedTicks = 127 * 255;

inline constexpr OptionDefinition kRateOption{"--rate", "HZ",
                                              "samples a second (8000 to 96000, default 44100)"};
inline constexpr OptionDefinition kSeedOption{
    "--seed", "N", "draw the random drums 4, 5, 8 and 9 from seed N (0 to 4294967295)"};
inline constexpr OptionDefinition kDeviceOption{"--device", "NAME",
                                                "the ALSA device to play on (default: default)"};

// The input's music as ZZT sounds it, ready to be rendered.
struct SoundedMusic {
    std::vector<MusicLine> lines;      // as sounded (--length put in front)
    ZztSounding sounding;              // the queued sounds and where each came from
    std::vector<std::int64_t> starts;  // the sample each sound starts at, and the end
    DrumTables drums;
    int rate = kDefaultRate;
};

struct SoundOutcome {
    std::optional<SoundedMusic> music;
    int status = kExitOk;  // the exit status when there is no music
};

// Reads the one input of the command line and queues it as ZZT does, for --rate, with --length
// and the random drums of --seed (or of a seed drawn now). Says on standard error what went
// wrong, and gives no music, when the input is refused or the music too long. Throws
// UsageError.
SoundOutcome soundInput(const CommandLine& line, CommandContext& context);

}  // namespace plectra::zzt
