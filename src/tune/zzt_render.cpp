// Square waves on the tick grid of ZZT's sound clock.
#include "tune/zzt_render.h"

#include <algorithm>
#include <cmath>

namespace plectra {

namespace {

// The speaker's wave as it runs from sound to sound: a new pitch takes over where the wave
// stands, so that notes follow each other without a click; after silence it starts afresh.
// The phase is a whole number of 2^-32 periods: it wraps round by itself at the end of each
// period, and the wave is high for its first half.
class SpeakerWave {
  public:
    SpeakerWave(std::vector<std::int16_t>& samples, int rate) : samples_(samples), rate_(rate) {}

    // Samples [begin, end) at the pitch; silence for pitch 0.
    void sound(std::int64_t begin, std::int64_t end, double pitch) {
        if (pitch <= 0.0) {
            phase_ = 0;
            return;
        }
        const auto increment = static_cast<std::uint32_t>(std::llround(pitch / rate_ * 0x1p32));
        std::int16_t* out = samples_.data() + begin;
        std::int16_t* const stop = samples_.data() + end;
        std::uint32_t phase = phase_;
        for (; out < stop; ++out) {
            *out = phase < 0x80000000u ? kSquareAmplitude
                                       : static_cast<std::int16_t>(-kSquareAmplitude);
            phase += increment;
        }
        phase_ = phase;
    }

  private:
    std::vector<std::int16_t>& samples_;
    int rate_;
    std::uint32_t phase_ = 0;
};

// A drum's steps, one millisecond each, from begin, then silence; nothing past end (the
// sound's duration).
void renderDrum(SpeakerWave& wave, std::int64_t begin, std::int64_t end,
                const std::vector<int>& steps, int rate) {
    std::int64_t at = begin;
    for (std::size_t step = 0; step < steps.size() && at < end; ++step) {
        const auto stepEnd =
            std::min(end, begin + static_cast<std::int64_t>(
                                      std::llround(static_cast<double>(step + 1) * rate / 1000.0)));
        wave.sound(at, stepEnd, speakerPitch(steps[step]));
        at = stepEnd;
    }
    wave.sound(at, end, 0.0);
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

std::vector<std::int16_t> renderSounds(std::span<const ZztSound> sounds, const DrumTables& drums,
                                       int rate) {
    const std::vector<std::int64_t> starts = soundStarts(sounds, rate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(starts.back()), 0);
    SpeakerWave wave(samples, rate);
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        const int note = sounds[k].note;
        const int drum = note - kFirstDrumNote;
        if (drum >= 0 && drum < kDrumCount) {
            renderDrum(wave, starts[k], starts[k + 1], drums.steps[static_cast<std::size_t>(drum)],
                       rate);
        } else {
            wave.sound(starts[k], starts[k + 1], speakerPitch(zztNoteFrequency(note)));
        }
    }
    return samples;
}

}  // namespace plectra
