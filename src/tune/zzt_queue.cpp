// ZZT's queue rule for #PLAY lines played back to back.
#include "tune/zzt_queue.h"

namespace plectra {

ZztQueueResult queueZztLines(const std::vector<std::size_t>& soundsPerLine) {
    ZztQueueResult result;
    for (std::size_t i = 0; i < soundsPerLine.size(); ++i) {
        const std::size_t sounds = soundsPerLine[i];
        result.soundsInLines += sounds;
        // The first line replaces the empty queue; the others must fit beside what is queued.
        const bool fits =
            i == 0 || (result.soundsQueued + sounds) * kZztBytesPerSound < kZztQueueBytes;
        result.dropped.push_back(!fits);
        if (fits) result.soundsQueued += sounds;
    }
    return result;
}

}  // namespace plectra
