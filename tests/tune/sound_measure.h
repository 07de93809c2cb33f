// Measuring rendered samples as a listener's instrument would: the pitch of a stretch of a
// square wave from its rising zero crossings, and whether a stretch is silent.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace plectra::soundtest {

// The pitch in Hz of samples [begin, end) at rate: whole periods between the first and the
// last rising crossing (a sample above 0 after one at or below 0). nullopt with fewer than two.
inline std::optional<double> measuredPitch(const std::vector<std::int16_t>& samples,
                                           std::int64_t begin, std::int64_t end, int rate) {
    std::optional<std::int64_t> first;
    std::int64_t last = 0;
    int crossings = 0;
    for (std::int64_t at = begin + 1; at < end; ++at) {
        if (samples[static_cast<std::size_t>(at)] > 0 &&
            samples[static_cast<std::size_t>(at - 1)] <= 0) {
            if (!first) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return std::nullopt;
    return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - *first);
}

// True when every sample of [begin, end) is 0.
inline bool isSilent(const std::vector<std::int16_t>& samples, std::int64_t begin,
                     std::int64_t end) {
    for (std::int64_t at = begin; at < end; ++at) {
        if (samples[static_cast<std::size_t>(at)] != 0) return false;
    }
    return true;
}

// The relative difference of a measured value from the expected one.
inline double relativeError(double measured, double expected) {
    return (measured - expected) / expected;
}

}  // namespace plectra::soundtest
