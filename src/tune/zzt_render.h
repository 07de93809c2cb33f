// ZZT's sound queue rendered as the PC speaker sounds it: each note a square wave at the
// speaker's pitch for its duration in timer ticks, rests silent, drums their steps of one
// millisecond each and then silence.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "tune/zzt_sound.h"
#include "tune/zzt_tones.h"

namespace plectra {

// The height of the square wave in 16-bit samples (a quarter of full scale: the speaker's hard
// edges are loud).
inline constexpr std::int16_t kSquareAmplitude = 8192;

// The sample at which a sound starts after this many timer ticks, at rate samples a second:
// ticks x rate x 65,536 / 1,193,182, rounded to the nearest sample.
std::int64_t tickToSample(std::int64_t ticks, int rate);

// Where each sound starts, in samples, followed by the end of the last one (so one more entry
// than there are sounds).
std::vector<std::int64_t> soundStarts(std::span<const ZztSound> sounds, int rate);

// The total of the sounds' durations in timer ticks.
std::int64_t totalTicks(std::span<const ZztSound> sounds);

// Receives the samples of the sounds in order, a block at a time.
using SampleSink = std::function<void(std::span<const std::int16_t> block)>;

// The 16-bit mono samples of the sounds played one after another with no gap, handed to the
// sink in blocks of a few thousand samples, so that no more than a block is held at once.
void renderSoundsInto(std::span<const ZztSound> sounds, const DrumTables& drums, int rate,
                      const SampleSink& sink);

// The same samples, all together.
std::vector<std::int16_t> renderSounds(std::span<const ZztSound> sounds, const DrumTables& drums,
                                       int rate);

}  // namespace plectra
