// Playback through libasound's PCM interface.
#include "platform/sound/alsa_sound_output.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace plectra {

namespace {

// How much sound the device holds ahead of what is heard: short, so that a stop is at once.
constexpr unsigned kLatencyMicroseconds = 100000;

// ALSA prints its own diagnostics on standard error by default; the program reports failures in
// its own words, in one line, so the library's messages are dropped.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<AlsaSoundOutput> AlsaSoundOutput::open(const std::string& device, int rate,
                                                       std::string& error) {
    snd_lib_error_set_handler(ignoreAlsaMessage);
    snd_pcm_t* pcm = nullptr;
    int status = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (status < 0) {
        error = snd_strerror(status);
        return nullptr;
    }
    status = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                static_cast<unsigned>(rate), 1, kLatencyMicroseconds);
    if (status < 0) {
        error = snd_strerror(status);
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaSoundOutput>(new AlsaSoundOutput(pcm));
}

AlsaSoundOutput::~AlsaSoundOutput() {
    snd_pcm_close(pcm_);
}

bool AlsaSoundOutput::write(std::span<const std::int16_t> samples) {
    std::size_t done = 0;
    while (done < samples.size()) {
        const snd_pcm_sframes_t written = snd_pcm_writei(
            pcm_, samples.data() + done, static_cast<snd_pcm_uframes_t>(samples.size() - done));
        if (written >= 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        // An underrun (the program fell behind) or a suspended device is recovered from; the
        // samples that did not go out are written again.
        const int recovered = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
        if (recovered < 0) {
            error_ = snd_strerror(recovered);
            return false;
        }
    }
    return true;
}

std::int64_t AlsaSoundOutput::unplayed() {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0) return 0;
    return std::max<std::int64_t>(0, delay);
}

void AlsaSoundOutput::waitAMoment() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool AlsaSoundOutput::finish() {
    const int status = snd_pcm_drain(pcm_);
    // A device that ran dry has played every sample it was given.
    if (status < 0 && status != -EPIPE) {
        error_ = snd_strerror(status);
        return false;
    }
    return true;
}

void AlsaSoundOutput::stop() {
    snd_pcm_drop(pcm_);
}

}  // namespace plectra
