// The renderer of ZZT's sound queue: the tick grid, the square wave's pitch, silent rests and
// empty table entries, and the drums' millisecond steps.
#include "tune/zzt_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound_measure.h"

namespace plectra {
namespace {

using soundtest::isSilent;
using soundtest::measuredPitch;
using soundtest::relativeError;

constexpr int kRates[] = {8000, 22050, 44100, 48000, 96000, 192000};

// Renders a list of sounds written out in the test.
std::vector<std::int16_t> render(const std::vector<ZztSound>& sounds, const DrumTables& drums,
                                 int rate) {
    return renderSounds(sounds, drums, rate);
}

// The exact start of a tick, worked out in long double.
std::int64_t exactTickSample(std::int64_t ticks, int rate) {
    const long double exact = static_cast<long double>(ticks) * rate * 65536.0L / 1193182.0L;
    return std::llround(exact);
}

TEST(TickToSample, RoundsTheExactTickTimeToTheNearestSample) {
    EXPECT_EQ(tickToSample(0, 44100), 0);
    EXPECT_EQ(tickToSample(1, 44100), 2422);  // 2,422.26
    EXPECT_EQ(tickToSample(1, 8000), 439);    // 439.40
    EXPECT_EQ(tickToSample(3, 48000), 7909);  // 7,909.23
    for (int rate : kRates) {
        for (std::int64_t ticks = 0; ticks < 20000; ticks += 7) {
            ASSERT_EQ(tickToSample(ticks, rate), exactTickSample(ticks, rate))
                << ticks << " ticks at " << rate;
        }
    }
}

TEST(TickToSample, HoldsForTicksFarBeyondAnyTune) {
    for (std::int64_t ticks : {1'000'000'000LL, 4'000'000'000LL, 12'345'678'901LL}) {
        EXPECT_EQ(tickToSample(ticks, 192000), exactTickSample(ticks, 192000)) << ticks;
    }
}

TEST(SoundStarts, EachSoundStartsAfterTheTicksBeforeIt) {
    const std::vector<ZztSound> sounds = {{48, 1}, {0, 2}, {50, 0}, {52, 4}, {240, 3}};
    const std::vector<std::int64_t> expected = {tickToSample(0, 44100), tickToSample(1, 44100),
                                                tickToSample(3, 44100), tickToSample(3, 44100),
                                                tickToSample(7, 44100), tickToSample(10, 44100)};
    EXPECT_EQ(soundStarts(sounds, 44100), expected);
    EXPECT_EQ(totalTicks(sounds), 10);
    EXPECT_EQ(soundStarts({}, 44100), std::vector<std::int64_t>{0});
}

TEST(RenderSounds, IsAsLongAsTheTicksOfAllSounds) {
    const std::vector<ZztSound> sounds = {{48, 1}, {0, 5}, {65, 32}, {243, 2}};
    for (int rate : kRates) {
        EXPECT_EQ(static_cast<std::int64_t>(renderSounds(sounds, makeDrumTables(1), rate).size()),
                  tickToSample(40, rate));
    }
    EXPECT_TRUE(render({}, makeDrumTables(1), 44100).empty());
}

// Every entry of ZZT's table, each note 4 ticks long between rests, at several rates: the note
// starts exactly on its tick, sounds at the speaker's pitch, and the rests are silent.
TEST(RenderSounds, EveryTableNoteSoundsOnItsTicksAtTheSpeakersPitch) {
    std::vector<ZztSound> sounds;
    for (int octave = 1; octave <= 6; ++octave) {
        for (int semitone = 0; semitone < 12; ++semitone) {
            sounds.push_back({0, 1});
            sounds.push_back({octave * 16 + semitone, 4});
        }
    }
    for (int rate : {22050, 44100, 48000}) {
        const std::vector<std::int16_t> samples = renderSounds(sounds, makeDrumTables(1), rate);
        std::int64_t ticks = 0;
        for (std::size_t k = 0; k < sounds.size(); ++k) {
            const std::int64_t begin = tickToSample(ticks, rate);
            ticks += sounds[k].duration;
            const std::int64_t end = tickToSample(ticks, rate);
            if (sounds[k].note == 0) {
                ASSERT_TRUE(isSilent(samples, begin, end)) << "rest " << k;
                continue;
            }
            ASSERT_EQ(samples[static_cast<std::size_t>(begin)], kSquareAmplitude) << k;
            const double expected = speakerPitch(zztNoteFrequency(sounds[k].note));
            const auto pitch = measuredPitch(samples, begin, end, rate);
            ASSERT_TRUE(pitch.has_value()) << "note " << sounds[k].note;
            EXPECT_LT(std::abs(relativeError(*pitch, expected)), 0.005)
                << "note " << sounds[k].note << " at " << rate << ": " << *pitch << " Hz";
        }
    }
}

// Over a long note the period is measured finely enough to tell the speaker's pitch (256.05 Hz
// for the c of octave 3) from the table's 256 Hz.
TEST(RenderSounds, ThePitchIsTheSpeakersNotTheTables) {
    const std::vector<std::int16_t> samples = render({{48, 32}}, makeDrumTables(1), 192000);
    const auto pitch = measuredPitch(samples, 0, static_cast<std::int64_t>(samples.size()), 192000);
    ASSERT_TRUE(pitch.has_value());
    EXPECT_LT(std::abs(relativeError(*pitch, 1193182.0 / 4660)), 2e-5) << *pitch;
    EXPECT_GT(std::abs(relativeError(*pitch, 256.0)), 1e-4) << *pitch;
}

// The samples come in blocks of at most 4,096, the same samples as all together, with every
// sound's edges where they fall inside or across the blocks.
TEST(RenderSoundsInto, HandsOnTheSamplesInBlocks) {
    const std::vector<ZztSound> sounds = {{48, 3}, {0, 2}, {244, 1}, {55, 32}, {243, 1}, {70, 0}};
    const DrumTables drums = makeDrumTables(3);
    for (int rate : {8000, 44100}) {
        std::vector<std::int16_t> joined;
        std::size_t blocks = 0;
        renderSoundsInto(sounds, drums, rate, [&](std::span<const std::int16_t> block) {
            EXPECT_FALSE(block.empty());
            EXPECT_LE(block.size(), 4096u);
            joined.insert(joined.end(), block.begin(), block.end());
            ++blocks;
        });
        EXPECT_EQ(joined, render(sounds, drums, rate));
        EXPECT_EQ(static_cast<std::int64_t>(joined.size()), tickToSample(39, rate));
        EXPECT_EQ(blocks, (joined.size() + 4095) / 4096);
    }
    std::size_t calls = 0;
    renderSoundsInto({}, drums, 44100, [&](std::span<const std::int16_t>) { ++calls; });
    EXPECT_EQ(calls, 0u);
}

TEST(RenderSounds, TheWaveIsASquareOfFixedHeight) {
    const std::vector<std::int16_t> samples = render({{3 * 16 + 9, 2}}, makeDrumTables(1), 44100);
    int high = 0;
    for (std::int16_t s : samples) {
        ASSERT_TRUE(s == kSquareAmplitude || s == -kSquareAmplitude) << s;
        if (s > 0) ++high;
    }
    // Half of each period high.
    EXPECT_NEAR(static_cast<double>(high) / static_cast<double>(samples.size()), 0.5, 0.01);
}

TEST(RenderSounds, EntriesWithoutAFrequencyAreSilent) {
    // b# (semitone 12), c! below octave 1, octave 7, drum digit 3 and a rest.
    for (int note : {3 * 16 + 12, 15, 7 * 16, 243, 0}) {
        EXPECT_TRUE(
            isSilent(render({{note, 3}}, makeDrumTables(1), 44100), 0, tickToSample(3, 44100)))
            << "note " << note;
    }
}

TEST(RenderSounds, ADrumSoundsOneMillisecondPerStepThenFallsSilent) {
    const DrumTables drums = makeDrumTables(5);
    for (int drum : {0, 1, 2, 4, 5, 6, 7, 8, 9}) {
        const std::vector<std::int16_t> samples = render({{240 + drum, 2}}, drums, 48000);
        const std::int64_t stepsEnd =
            48 * static_cast<std::int64_t>(drums.steps[static_cast<std::size_t>(drum)].size());
        ASSERT_EQ(static_cast<std::int64_t>(samples.size()), tickToSample(2, 48000));
        EXPECT_EQ(samples[0], kSquareAmplitude) << drum;
        EXPECT_TRUE(isSilent(samples, stepsEnd, static_cast<std::int64_t>(samples.size())))
            << "drum " << drum;
        for (std::int64_t at = 0; at < stepsEnd; ++at) {
            ASSERT_NE(samples[static_cast<std::size_t>(at)], 0) << "drum " << drum << " at " << at;
        }
    }
}

TEST(RenderSounds, EachDrumStepHasItsOwnPitch) {
    const DrumTables drums = makeDrumTables(5);
    // Drum 1 climbs from 1,100 Hz by 100 Hz a step; at 192 kHz a step is 192 samples.
    const std::vector<std::int16_t> samples = render({{241, 1}}, drums, 192000);
    for (int step = 0; step < 14; ++step) {
        const auto pitch = measuredPitch(samples, step * 192, (step + 1) * 192, 192000);
        // One millisecond holds only one or two periods: the first ones tell the pitch roughly.
        if (!pitch) continue;
        EXPECT_LT(std::abs(relativeError(*pitch, speakerPitch(1100 + 100 * step))), 0.05)
            << "step " << step << ": " << *pitch;
    }
}

TEST(RenderSounds, ADrumNeverSoundsPastItsDuration) {
    // A drum of no duration (t3) takes no time; the next note starts on the same sample.
    const std::vector<std::int16_t> samples = render({{241, 0}, {0, 1}}, makeDrumTables(1), 44100);
    EXPECT_TRUE(isSilent(samples, 0, static_cast<std::int64_t>(samples.size())));
}

TEST(RenderSounds, ANoteFollowsTheLastOneWithoutAGap) {
    const std::vector<std::int16_t> samples = render({{48, 1}, {55, 1}}, makeDrumTables(1), 44100);
    const std::int64_t second = tickToSample(1, 44100);
    EXPECT_TRUE(
        std::none_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_LT(std::abs(relativeError(*measuredPitch(samples, second, tickToSample(2, 44100), 44100),
                                     speakerPitch(zztNoteFrequency(55)))),
              0.005);
}

// The speaker runs on from note to note: the same note twice is one unbroken wave, and a new
// pitch takes over where the wave stands. After silence the wave starts afresh, high.
TEST(RenderSounds, TheWaveRunsOnFromNoteToNoteAndStartsAfreshAfterSilence) {
    const DrumTables drums = makeDrumTables(1);
    EXPECT_EQ(render({{48, 1}, {48, 1}, {48, 3}}, drums, 44100), render({{48, 5}}, drums, 44100));
    const std::vector<std::int16_t> afterRest = render({{48, 1}, {0, 1}, {48, 1}}, drums, 44100);
    const std::vector<std::int16_t> alone = render({{48, 1}}, drums, 44100);
    const auto third = static_cast<std::ptrdiff_t>(tickToSample(2, 44100));
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), afterRest.begin() + third));
}

}  // namespace
}  // namespace plectra
