// The sounds of several #PLAY lines as ZZT queues them, with the text each one came from.
#include "tune/zzt_sounding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plectra {
namespace {

// Begin and end are positions within the source line, with end one past the sound's last
// character.
bool operator==(const SoundSource& a, const SoundSource& b) {
    return a.line == b.line && a.begin == b.begin && a.end == b.end;
}

TEST(SoundZztLines, EachSoundKeepsTheCharactersItCameFrom) {
    // A range covers the letter and its "#" or "!", but not the octave signs or durations before
    // it: c# is 5 to 7, while the minus at 4 belongs to no sound. The second line starts again in
    // octave 3, so C! is 48 - 1 = 47, and q. gives 12 ticks.
    const ZztSounding sounding = soundZztLines({"g++e-c#", "q.x1C!"});
    const std::vector<ZztSound> sounds = {{3 * 16 + 7, 1}, {5 * 16 + 4, 1}, {4 * 16 + 1, 1},
                                          {0, 12},         {241, 12},       {3 * 16 - 1, 12}};
    EXPECT_EQ(sounding.sounds, sounds);
    const std::vector<SoundSource> sources = {{0, 0, 1}, {0, 3, 4}, {0, 5, 7},
                                              {1, 2, 3}, {1, 3, 4}, {1, 4, 6}};
    ASSERT_EQ(sounding.sources.size(), sources.size());
    for (std::size_t k = 0; k < sources.size(); ++k) {
        EXPECT_TRUE(sounding.sources[k] == sources[k]) << "sound " << k;
    }
    EXPECT_EQ(sounding.dropped, (std::vector<bool>{false, false}));
}

TEST(SoundZztLines, EveryLineStartsAgainInOctave3) {
    // The third minus of "---c" is lost at octave 1, giving 16; the c after it is back at 48.
    EXPECT_EQ(soundZztLines({"+c", "c", "---c", "c"}).sounds,
              (std::vector<ZztSound>{{64, 1}, {48, 1}, {16, 1}, {48, 1}}));
}

TEST(SoundZztLines, ALineThatDoesNotFitTheQueueIsDroppedWhole) {
    const std::string hundred(100, 'c');
    const std::string thirty(30, 'd');
    const std::string twenty(20, 'e');
    // 100 + 30 would pass 127, so the second line goes; 100 + 20 = 120 still fits.
    const ZztSounding sounding = soundZztLines({hundred, thirty, twenty});
    EXPECT_EQ(sounding.dropped, (std::vector<bool>{false, true, false}));
    ASSERT_EQ(sounding.sounds.size(), 120u);
    EXPECT_EQ(sounding.sounds[99].note, 48);
    EXPECT_EQ(sounding.sounds[100].note, 52);
    // The source keeps the line's index in the list passed in, so dropped lines are counted too.
    EXPECT_EQ(sounding.sources[100].line, 2u);
    EXPECT_EQ(sounding.sources[100].begin, 0u);
}

TEST(SoundZztLines, ALineGivesAtMost127Sounds) {
    // The line is cut to 127 sounds before it is queued; otherwise its 130 would not fit and it
    // would be dropped whole.
    const ZztSounding sounding = soundZztLines({std::string(130, 'c')});
    EXPECT_EQ(sounding.sounds.size(), 127u);
    EXPECT_EQ(sounding.sources.back().begin, 126u);
}

TEST(SoundZztLines, NoLinesNoSounds) {
    const ZztSounding sounding = soundZztLines({});
    EXPECT_TRUE(sounding.sounds.empty());
    EXPECT_TRUE(sounding.dropped.empty());
    EXPECT_TRUE(soundZztLines({"+-?!#"}).sounds.empty());
}

}  // namespace
}  // namespace plectra
