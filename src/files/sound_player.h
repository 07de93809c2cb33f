// Playing samples through a sound device in short pieces, so that a stop request is acted on
// at once and the caller can show how far the sound has got.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "files/sound_output.h"

namespace plectra {

enum class PlayEnd { finished, stopped, failed };

// Told, again and again while the sound plays, how many samples have sounded so far.
using PlayProgress = std::function<void(std::int64_t heard)>;

// Plays the samples (at rate a second) to the end, or until stop is requested: then the output
// is stopped at once, the sound off. failed when the output fails (its error() says why).
PlayEnd playSamples(std::span<const std::int16_t> samples, int rate, SoundOutput& output,
                    StopRequest& stop, const PlayProgress& progress);

}  // namespace plectra
