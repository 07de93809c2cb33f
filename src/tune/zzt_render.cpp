// Square waves on the tick grid of ZZT's sound clock.
#include "tune/zzt_render.h"

#include <cmath>

namespace plectra {

namespace {

// A square wave that starts high at phase 0 and runs one period per 1.0 of phase.
std::int16_t squareSample(double phase) {
    return phase - std::floor(phase) < 0.5 ? kSquareAmplitude
                                           : static_cast<std::int16_t>(-kSquareAmplitude);
}

// Fills samples [begin, end) with a steady square wave at the pitch (silence for pitch 0).
void renderTone(std::vector<std::int16_t>& samples, std::int64_t begin, std::int64_t end,
                double pitch, int rate) {
    if (pitch <= 0.0) return;
    for (std::int64_t at = begin; at < end; ++at) {
        const double phase = static_cast<double>(at - begin) * pitch / rate;
        samples[static_cast<std::size_t>(at)] = squareSample(phase);
    }
}

// Fills a drum's steps, one millisecond each, from begin; nothing past end (the sound's
// duration), and silence after the last step. The wave runs on from step to step.
void renderDrum(std::vector<std::int16_t>& samples, std::int64_t begin, std::int64_t end,
                const std::vector<int>& steps, int rate) {
    double phase = 0.0;
    std::int64_t at = begin;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        const auto stepEnd =
            begin +
            static_cast<std::int64_t>(std::llround(static_cast<double>(step + 1) * rate / 1000.0));
        const double increment = speakerPitch(steps[step]) / rate;
        for (; at < stepEnd && at < end; ++at) {
            samples[static_cast<std::size_t>(at)] = increment > 0.0 ? squareSample(phase) : 0;
            phase += increment;
        }
    }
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
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        const int note = sounds[k].note;
        const int drum = note - kFirstDrumNote;
        if (drum >= 0 && drum < kDrumCount) {
            renderDrum(samples, starts[k], starts[k + 1],
                       drums.steps[static_cast<std::size_t>(drum)], rate);
        } else {
            renderTone(samples, starts[k], starts[k + 1], speakerPitch(zztNoteFrequency(note)),
                       rate);
        }
    }
    return samples;
}

}  // namespace plectra
