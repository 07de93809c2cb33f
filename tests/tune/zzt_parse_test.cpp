// ZZT's music parser: notes, rests, drums and durations, the octave hold with the signs it
// loses, the characters it skips, and the limits of one line (254 characters, 127 sounds).
#include "tune/zzt_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zzt_reference.h"

namespace plectra {
namespace {

// A note's number is octave * 16 + semitone, so c of octave 3 is 48 and c of octave 4 is 64, not
// 60.
constexpr int kOctave3 = 3 * 16;

TEST(ZztParseTest, SoundsOfSmallTexts) {
    struct Case {
        std::string music;
        std::vector<ZztSound> sounds;
    };
    // Durations carry over until the next letter, dot or "3" changes them. In "q c h. d i3 e" the
    // q gives 8, h. gives 16 * 3 / 2 = 24, and i3 gives 4 / 3 = 1 in whole numbers.
    const std::vector<Case> cases = {
        {"", {}},
        {"c", {{kOctave3 + 0, 1}}},
        {"C", {{kOctave3 + 0, 1}}},
        {"cdefgab", {{48, 1}, {50, 1}, {52, 1}, {53, 1}, {55, 1}, {57, 1}, {59, 1}}},
        {"c#d!", {{49, 1}, {49, 1}}},
        {"b#", {{60, 1}}},   // semitone 12, as ZZT computes it
        {"c!", {{47, 1}}},   // below c of the octave
        {"c#!", {{49, 1}}},  // one sign only; the "!" is skipped
        {"+c-c--c", {{64, 1}, {48, 1}, {16, 1}}},
        {"q c h. d i3 e", {{48, 8}, {50, 24}, {52, 1}}},
        {"w..c", {{48, 72}}},
        {"t3c.c", {{48, 0}, {48, 0}}},  // 1 / 3 is 0, and 0 stays 0
        {"..c", {{48, 1}}},             // 1 x 3/2 is 1 in whole numbers
        {"s3.c", {{48, 0}}},
        {"q3c", {{48, 2}}},
        {"x", {{0, 1}}},
        {"i0129", {{240, 4}, {241, 4}, {242, 4}, {249, 4}}},
        {"3", {}},  // a "3" is no drum
        {"z ?c", {{48, 1}}},
    };
    for (const Case& c : cases) {
        const ZztMusic parsed = parseZztMusic(c.music, ZztLimits::applied);
        EXPECT_EQ(parsed.sounds, c.sounds) << c.music;
        // The reference reads the text independently of the parser, so a mistake shared by the
        // table above and the parser still shows up here.
        EXPECT_EQ(parsed.sounds, zztreference::sounds(c.music, true)) << c.music;
    }
}

TEST(ZztParseTest, TheHoldLosesSignsBeyondOctaves1To6) {
    struct Case {
        std::string music;
        std::vector<std::size_t> lostAt;
        int octave;
    };
    // Positions count from 0 in the text. In "g++e-c#+++c---ef" the octave runs 3, 5 at e, 4 at
    // c#, then 5 and 6; the third plus of that run, at position 9, is lost. The three minuses then
    // count from 6 and end at 3.
    const std::vector<Case> cases = {
        {"+++c", {}, 6},
        {"++++c", {3}, 6},
        {"g++e-c#+++c---ef", {9}, 3},  // line A fret 20 after the high notes
        {"--c", {}, 1},
        {"---c-+", {2, 4}, 2},
        {"+++++++-", {3, 4, 5, 6}, 5},
    };
    for (const Case& c : cases) {
        const ZztMusic parsed = parseZztMusic(c.music, ZztLimits::applied);
        std::vector<std::size_t> lostAt;
        for (const ZztLostSign& sign : parsed.lostSigns) {
            lostAt.push_back(sign.position);
            EXPECT_EQ(sign.sign, c.music[sign.position]);
        }
        EXPECT_EQ(lostAt, c.lostAt) << c.music;
        EXPECT_EQ(parsed.octave, c.octave) << c.music;
    }
}

TEST(ZztParseTest, SkippedCharactersAreListedWithTheirPositions) {
    // The "#" is skipped because the z stands between it and the c. The q after \xC4 is no hex
    // digit, so it ends the escape and is read as a character of its own.
    const ZztMusic parsed = parseZztMusic("c z#,\xC4q", ZztLimits::applied);
    ASSERT_EQ(parsed.skipped.size(), 5u);
    const std::string expected = " z#,\xC4";
    for (std::size_t i = 0; i < parsed.skipped.size(); ++i) {
        EXPECT_EQ(parsed.skipped[i].position, i + 1);
        EXPECT_EQ(parsed.skipped[i].character, expected[i]);
    }
    // The closing q has no note after it, yet it still sets the duration the parser ends with.
    EXPECT_EQ(parsed.duration, 8);
}

TEST(ZztParseTest, ZztReadsOnly254CharactersAndPlays127SoundsOfALine) {
    // The character limit applies before the sound limit: inText counts the sounds among the
    // characters read, and kept is what remains of them after the cut to 127. For 200 rests and
    // 100 notes, 254 characters are read, giving 200 + 54 = 254 sounds, of which 127 stay.
    struct Case {
        std::string music;
        std::size_t read;
        std::size_t kept;
        std::size_t inText;
    };
    const std::vector<Case> cases = {
        {std::string(126, 'c'), 126, 126, 126},
        {std::string(127, 'c'), 127, 127, 127},
        {std::string(128, 'c'), 128, 127, 128},
        {std::string(253, '+') + "c", 254, 1, 1},
        {std::string(254, '+') + "c", 254, 0, 0},  // the note is the 255th character
        {std::string(200, 'x') + std::string(100, 'c'), 254, 127, 254},
    };
    for (const Case& c : cases) {
        const ZztMusic limited = parseZztMusic(c.music, ZztLimits::applied);
        EXPECT_EQ(limited.charactersRead, c.read) << c.music.size();
        EXPECT_EQ(limited.sounds.size(), c.kept) << c.music.size();
        EXPECT_EQ(limited.soundsInText, c.inText) << c.music.size();
        EXPECT_EQ(limited.sounds, zztreference::sounds(c.music, true));
        const ZztMusic whole = parseZztMusic(c.music, ZztLimits::none);
        EXPECT_EQ(whole.charactersRead, c.music.size());
        EXPECT_EQ(whole.sounds, zztreference::sounds(c.music, false));
    }
}

TEST(ZztParseTest, SoundPositionsPointAtEachSoundsText) {
    // A position is that of the note letter, rest or digit itself, not of the signs or duration
    // before it. The durations are 8 for c#, 8 * 3 / 2 = 12 for x and 12 / 3 = 4 for d!.
    const std::string music = "q+c#.x-3d!";
    const ZztMusic parsed = parseZztMusic(music, ZztLimits::none);
    EXPECT_EQ(parsed.soundPositions, (std::vector<std::size_t>{2, 5, 8}));
    EXPECT_EQ(zztTicks(parsed.sounds), 8 + 12 + 4);
}

// Growing by half 200 times from 32 would overflow an int, so the parser must stop at the ceiling.
// The "3" then divides the ceiling itself. The reference reader is not compared here because its
// duration has no ceiling.
TEST(ZztParseTest, ALongRunOfDotsStaysAtTheCeiling) {
    const ZztMusic parsed = parseZztMusic("w" + std::string(200, '.') + "c3c", ZztLimits::none);
    ASSERT_EQ(parsed.sounds.size(), 2u);
    EXPECT_EQ(parsed.sounds[0].duration, kZztDurationCeiling);
    EXPECT_EQ(parsed.sounds[1].duration, kZztDurationCeiling / 3);
}

}  // namespace
}  // namespace plectra
