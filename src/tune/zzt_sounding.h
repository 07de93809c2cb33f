// What ZZT sounds of a run of #PLAY lines executed one after another: each line parsed as ZZT
// plays it (its first 254 characters, its first 127 sounds), the lines queued or dropped by
// ZZT's queue rule, and for every sound heard the line and the characters it came from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tune/zzt_sound.h"

namespace plectra {

// Where a sound heard came from: its line (from 0) and its characters [begin, end) there.
struct SoundSource {
    std::size_t line = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct ZztSounding {
    std::vector<ZztSound> sounds;      // the queue, in the order ZZT plays it
    std::vector<SoundSource> sources;  // one per sound
    std::vector<bool> dropped;         // one per line: dropped whole by the queue rule
};

// The sounds of the music texts (each what follows "#PLAY ") as ZZT queues them.
ZztSounding soundZztLines(const std::vector<std::string>& musicLines);

}  // namespace plectra
