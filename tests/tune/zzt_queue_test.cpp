// ZZT's sound queue for lines played back to back: under 255 bytes, two a sound, so the lines
// queued together hold at most 127 sounds; a line that would pass that is dropped whole.
#include "tune/zzt_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace plectra {
namespace {

TEST(ZztQueueTest, LinesThatPassTheQueueAreDroppedWhole) {
    struct Case {
        std::vector<std::size_t> sounds;
        std::vector<bool> dropped;
        std::size_t queued;
    };
    const std::vector<Case> cases = {
        {{}, {}, 0},
        {{127}, {false}, 127},
        {{100, 27}, {false, false}, 127},
        {{100, 28}, {false, true}, 100},
        {{64, 64}, {false, true}, 64},
        {{63, 64}, {false, false}, 127},
        {{100, 50, 20, 8}, {false, true, false, true}, 120},  // a shorter line still fits
        {{0, 127, 1}, {false, false, true}, 127},
    };
    for (const Case& c : cases) {
        const ZztQueueResult result = queueZztLines(c.sounds);
        EXPECT_EQ(result.dropped, c.dropped);
        EXPECT_EQ(result.soundsQueued, c.queued);
        std::size_t all = 0;
        for (std::size_t n : c.sounds) all += n;
        EXPECT_EQ(result.soundsInLines, all);
    }
}

}  // namespace
}  // namespace plectra
