// The play loop: pieces of a hundredth of a second, then the wait for the device's last sound.
#include "files/sound_player.h"

#include <algorithm>

namespace plectra {

PlayEnd playSamples(std::span<const std::int16_t> samples, int rate, SoundOutput& output,
                    StopRequest& stop, const PlayProgress& progress) {
    const auto total = static_cast<std::int64_t>(samples.size());
    const auto piece = static_cast<std::size_t>(std::max(1, rate / 100));
    std::size_t written = 0;
    const auto report = [&] {
        const auto sent = static_cast<std::int64_t>(written);
        progress(std::max<std::int64_t>(0, sent - output.unplayed()));
    };
    while (written < samples.size()) {
        if (stop.requested()) {
            output.stop();
            return PlayEnd::stopped;
        }
        const std::size_t count = std::min(piece, samples.size() - written);
        if (!output.write(samples.subspan(written, count))) return PlayEnd::failed;
        written += count;
        report();
    }
    // The device still holds the end of the tune; it is waited for in moments, so that a stop
    // is acted on here too, down to the last two pieces, which the device is then left to play
    // out (before it could run dry, which a device reports as a fault).
    while (output.unplayed() > static_cast<std::int64_t>(2 * piece)) {
        if (stop.requested()) {
            output.stop();
            return PlayEnd::stopped;
        }
        output.waitAMoment();
        report();
    }
    if (!output.finish()) return PlayEnd::failed;
    progress(total);
    return PlayEnd::finished;
}

}  // namespace plectra
