// ZZT's note frequencies, the speaker's whole-number divisor and the drum tables.
#include "tune/zzt_tones.h"

#include <gtest/gtest.h>

#include <set>

namespace plectra {
namespace {

// One lookup and its expected pitch. The note packs octave * 16 + semitone, so 3 * 16 + 9 = 57
// means semitone 9 of octave 3.
struct FrequencyCase {
    int note;
    int hertz;
};

// Values worked out by hand from 32 x 2^octave x 2^(semitone/12), truncated.
TEST(ZztNoteFrequency, TableEntriesAreTruncatedEqualTemperament) {
    // For note 57 the rule gives 32 x 8 x 2^(9/12) = 430.54, kept as 430. Rounding would give 431,
    // so this row tells the two apart.
    const FrequencyCase cases[] = {
        {1 * 16 + 0, 64},   {3 * 16 + 0, 256},  {3 * 16 + 1, 271},   {3 * 16 + 9, 430},
        {3 * 16 + 11, 483}, {4 * 16 + 4, 645},  {4 * 16 + 9, 861},   {5 * 16 + 7, 1534},
        {6 * 16 + 0, 2048}, {6 * 16 + 4, 2580}, {6 * 16 + 11, 3866}, {2 * 16 + 6, 181},
    };
    for (const FrequencyCase& c : cases) {
        EXPECT_EQ(zztNoteFrequency(c.note), c.hertz) << "note " << c.note;
    }
}

TEST(ZztNoteFrequency, EveryOctaveDoublesAndSemitonesRise) {
    for (int octave = 1; octave <= 6; ++octave) {
        for (int semitone = 0; semitone < 12; ++semitone) {
            const int hertz = zztNoteFrequency(octave * 16 + semitone);
            if (semitone > 0) {
                EXPECT_GT(hertz, zztNoteFrequency(octave * 16 + semitone - 1));
            }
            if (octave > 1) {
                const int lower = zztNoteFrequency((octave - 1) * 16 + semitone);
                // Truncation of the lower octave can lose up to one hertz before doubling.
                EXPECT_GE(hertz, 2 * lower);
                // The fraction cut from the lower octave can come back as one hertz: 430.54 is
                // kept as 430, but its double, 861.08, is kept as 861 = 2 * 430 + 1.
                EXPECT_LE(hertz, 2 * lower + 1);
            }
        }
    }
}

TEST(ZztNoteFrequency, EmptyEntriesRestsAndDrumsHaveNone) {
    // Zero has several causes here: semitones above 11 (60, 63), octave 0 (0, 5, 15), octave 7
    // (112, 115), drum codes (240, 249) and a negative index.
    const int none[] = {0,      3 * 16 + 12, 3 * 16 + 15, 15,  0 * 16 + 5,
                        7 * 16, 7 * 16 + 3,  240,         249, -1};
    for (int note : none) EXPECT_EQ(zztNoteFrequency(note), 0) << "note " << note;
}

TEST(SpeakerPitch, IsTheTimerClockOverAWholeDivisor) {
    // The divisor is cut to a whole number, not rounded: 1193182 / 256 = 4660.87 gives 4660. The
    // clock rate itself gives divisor 1; one hertz more would give 0, so the pitch is 0.0.
    EXPECT_DOUBLE_EQ(speakerPitch(256), 1193182.0 / 4660);
    EXPECT_DOUBLE_EQ(speakerPitch(430), 1193182.0 / 2774);
    EXPECT_DOUBLE_EQ(speakerPitch(3200), 1193182.0 / 372);
    EXPECT_DOUBLE_EQ(speakerPitch(1193182), 1193182.0);
    EXPECT_EQ(speakerPitch(0), 0.0);
    EXPECT_EQ(speakerPitch(-5), 0.0);
    EXPECT_EQ(speakerPitch(1193183), 0.0);
}

TEST(DrumTables, FixedDrumsFollowTheirRules) {
    const DrumTables tables = makeDrumTables(1);
    EXPECT_EQ(tables.steps[0], std::vector<int>{3200});
    EXPECT_TRUE(tables.steps[3].empty());
    EXPECT_EQ(tables.steps[1], (std::vector<int>{1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800,
                                                 1900, 2000, 2100, 2200, 2300, 2400}));
    EXPECT_EQ(tables.steps[2], (std::vector<int>{4800, 4800, 8000, 1600, 4800, 4800, 8000, 1600,
                                                 4800, 4800, 8000, 1600, 4800, 4800}));
    // Six values repeat over the 14 steps, so the row ends two values into its third round.
    EXPECT_EQ(tables.steps[6], (std::vector<int>{2200, 1760, 1760, 1320, 2640, 880, 2200, 1760,
                                                 1760, 1320, 2640, 880, 2200, 1760}));
    // Step i, counted from 1, is 700 - 12 * i: 688 first, 532 last.
    EXPECT_EQ(tables.steps[7], (std::vector<int>{688, 676, 664, 652, 640, 628, 616, 604, 592, 580,
                                                 568, 556, 544, 532}));
}

TEST(DrumTables, RandomDrumsStayInTheirRanges) {
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        const DrumTables tables = makeDrumTables(seed);
        // An ASSERT, because a shorter table must end the test before the loop below indexes 14
        // steps.
        for (int drum : {4, 5, 8, 9}) ASSERT_EQ(tables.steps[drum].size(), 14u) << drum;
        for (int i = 1; i <= 14; ++i) {
            const int d4 = tables.steps[4][i - 1];
            EXPECT_TRUE(d4 >= 500 && d4 <= 5499) << d4;
            const int d5 = tables.steps[5][i - 1];
            if (i % 2 == 1) {
                EXPECT_EQ(d5, 1600);
            } else {
                EXPECT_TRUE(d5 >= 800 && d5 <= 2399) << d5;
            }
            const int d8 = tables.steps[8][i - 1];
            EXPECT_LE(d8, i * 20 + 1200);
            // The range widens with the step: 1181 to 1220 at step 1, 921 to 1480 at step 14.
            EXPECT_GT(d8, i * 20 + 1200 - 40 * i);
            const int d9 = tables.steps[9][i - 1];
            EXPECT_TRUE(d9 >= 220 && d9 <= 659) << d9;
        }
    }
}

TEST(DrumTables, TheSeedDecidesTheRandomDrums) {
    EXPECT_EQ(makeDrumTables(7).steps, makeDrumTables(7).steps);
    // A set keeps equal tables once, so 20 entries mean that no two of the 20 seeds drew the same
    // drum 4.
    std::set<std::vector<int>> drawn;
    for (std::uint32_t seed = 0; seed < 20; ++seed) drawn.insert(makeDrumTables(seed).steps[4]);
    EXPECT_EQ(drawn.size(), 20u);
}

}  // namespace
}  // namespace plectra
