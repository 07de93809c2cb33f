// Square waves on the tick grid of ZZT's sound clock, made a block at a time.
#include "tune/zzt_render.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plectra {

namespace {

// How many samples are handed on at a time.
constexpr std::size_t kBlockSamples = 4096;

// The speaker's wave as it runs from sound to sound: a new pitch takes over where the wave
// stands, so that notes follow each other without a click; after silence it starts afresh.
// The phase is a whole number of 2^-32 periods: it wraps round by itself at the end of each
// period, and the wave is high for its first half. Samples collect in a block that is handed
// to the sink whenever it is full, and at the end.
class SpeakerWave {
  public:
    SpeakerWave(int rate, const SampleSink& sink) : rate_(rate), sink_(sink) {}

    // The next count samples at the pitch; silence for pitch 0.
    void sound(std::int64_t count, double pitch) {
        const std::uint32_t increment =
            pitch > 0.0 ? static_cast<std::uint32_t>(std::llround(pitch / rate_ * 0x1p32)) : 0;
        if (increment == 0) phase_ = 0;
        while (count > 0) {
            const auto room = static_cast<std::int64_t>(kBlockSamples - filled_);
            const auto run = static_cast<std::size_t>(std::min(count, room));
            std::int16_t* out = block_.data() + filled_;
            if (increment == 0) {
                std::fill(out, out + run, std::int16_t{0});
            } else {
                std::uint32_t phase = phase_;
                for (std::int16_t* const stop = out + run; out < stop; ++out) {
                    *out = phase < 0x80000000u ? kSquareAmplitude
                                               : static_cast<std::int16_t>(-kSquareAmplitude);
                    phase += increment;
                }
                phase_ = phase;
            }
            filled_ += run;
            count -= static_cast<std::int64_t>(run);
            if (filled_ == kBlockSamples) flush();
        }
    }

    // Hands on what the block holds.
    void flush() {
        if (filled_ > 0) sink_(std::span<const std::int16_t>(block_.data(), filled_));
        filled_ = 0;
    }

  private:
    int rate_;
    const SampleSink& sink_;
    std::uint32_t phase_ = 0;
    std::array<std::int16_t, kBlockSamples> block_{};
    std::size_t filled_ = 0;
};

// A drum of length samples: its steps, one millisecond each, then silence; nothing past its
// length.
void soundDrum(SpeakerWave& wave, std::int64_t length, const std::vector<int>& steps, int rate) {
    std::int64_t done = 0;
    for (std::size_t step = 0; step < steps.size() && done < length; ++step) {
        const std::int64_t stepEnd = std::min(
            length,
            static_cast<std::int64_t>(std::llround(static_cast<double>(step + 1) * rate / 1000.0)));
        wave.sound(stepEnd - done, speakerPitch(steps[step]));
        done = stepEnd;
    }
    wave.sound(length - done, 0.0);
}

}  // namespace

std::int64_t tickToSample(std::int64_t ticks, int rate) {
    // ticks x rate x 65,536 / 1,193,182 rounded half up, in whole numbers that cannot overflow:
    // the whole timer periods of ticks x rate first, then the rounded share of the remainder.
    const std::int64_t cycles = ticks * rate;
    const std::int64_t wholePeriods = cycles / kPcTimerHz;
    const std::int64_t remainder = cycles % kPcTimerHz;
    return wholePeriods * kTimerCyclesPerTick +
           (2 * remainder * kTimerCyclesPerTick + kPcTimerHz) / (2 * std::int64_t{kPcTimerHz});
}

std::vector<std::int64_t> soundStarts(std::span<const ZztSound> sounds, int rate) {
    std::vector<std::int64_t> starts;
    starts.reserve(sounds.size() + 1);
    std::int64_t ticks = 0;
    starts.push_back(0);
    for (const ZztSound& sound : sounds) {
        ticks += sound.duration > 0 ? sound.duration : 0;
        starts.push_back(tickToSample(ticks, rate));
    }
    return starts;
}

std::int64_t totalTicks(std::span<const ZztSound> sounds) {
    std::int64_t ticks = 0;
    for (const ZztSound& sound : sounds) ticks += sound.duration > 0 ? sound.duration : 0;
    return ticks;
}

void renderSoundsInto(std::span<const ZztSound> sounds, const DrumTables& drums, int rate,
                      const SampleSink& sink) {
    const std::vector<std::int64_t> starts = soundStarts(sounds, rate);
    SpeakerWave wave(rate, sink);
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        const std::int64_t length = starts[k + 1] - starts[k];
        const int note = sounds[k].note;
        const int drum = note - kFirstDrumNote;
        if (drum >= 0 && drum < kDrumCount) {
            soundDrum(wave, length, drums.steps[static_cast<std::size_t>(drum)], rate);
        } else {
            wave.sound(length, speakerPitch(zztNoteFrequency(note)));
        }
    }
    wave.flush();
}

std::vector<std::int16_t> renderSounds(std::span<const ZztSound> sounds, const DrumTables& drums,
                                       int rate) {
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(tickToSample(totalTicks(sounds), rate)));
    renderSoundsInto(sounds, drums, rate, [&samples](std::span<const std::int16_t> block) {
        samples.insert(samples.end(), block.begin(), block.end());
    });
    return samples;
}

}  // namespace plectra
