// Hands out the platform's sound adapters.
#include "platform/sound/platform_sound_system.h"

#include <unistd.h>

#include "platform/sound/alsa_sound_output.h"
#include "platform/sound/stop_signal.h"

namespace plectra {

// On failure the result is null and error holds ALSA's reason.
std::unique_ptr<SoundOutput> PlatformSoundSystem::openDevice(const std::string& device, int rate,
                                                             std::string& error) {
    return AlsaSoundOutput::open(device, rate, error);
}

// SIGINT is caught only while the returned object lives, so the caller must hold it throughout
// playback.
std::unique_ptr<StopRequest> PlatformSoundSystem::catchStop() {
    return std::make_unique<StopSignal>();
}

bool PlatformSoundSystem::standardOutputIsTerminal() {
    // A closed descriptor also gives 0, so it counts as no terminal.
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace plectra
