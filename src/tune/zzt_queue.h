// ZZT's sound queue for #PLAY lines played one after another in the same turn: the first line
// fills the empty queue, each further line is appended only while the queue and the new line
// together stay under 255 bytes (two bytes a sound), otherwise that line is dropped whole.
#pragma once

#include <cstddef>
#include <vector>

namespace plectra {

inline constexpr std::size_t kZztQueueBytes = 255;  // what is queued stays below this
inline constexpr std::size_t kZztBytesPerSound = 2;

struct ZztQueueResult {
    std::vector<bool> dropped;     // one per line: whether ZZT drops it
    std::size_t soundsQueued = 0;  // the sounds of the lines that are queued
    std::size_t soundsInLines = 0;
};

// Queues lines of the given sound counts back to back, from an empty queue.
ZztQueueResult queueZztLines(const std::vector<std::size_t>& soundsPerLine);

}  // namespace plectra
