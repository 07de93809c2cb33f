// A sound device through ALSA's libasound: 16-bit mono samples, blocking writes with a short
// buffer so that a stop is heard at once.
#pragma once

#include <memory>
#include <string>

#include "files/sound_output.h"

struct _snd_pcm;

namespace plectra {

class AlsaSoundOutput : public SoundOutput {
  public:
    // Opens the named ALSA device ("default" for the user's default) for playback at rate;
    // nullptr, with the reason in error, when it cannot be opened or set up.
    static std::unique_ptr<AlsaSoundOutput> open(const std::string& device, int rate,
                                                 std::string& error);
    ~AlsaSoundOutput() override;
    AlsaSoundOutput(const AlsaSoundOutput&) = delete;
    AlsaSoundOutput& operator=(const AlsaSoundOutput&) = delete;

    bool write(std::span<const std::int16_t> samples) override;
    std::int64_t unplayed() override;
    void waitAMoment() override;
    bool finish() override;
    void stop() override;
    std::string error() const override { return error_; }

  private:
    explicit AlsaSoundOutput(_snd_pcm* pcm) : pcm_(pcm) {}
    _snd_pcm* pcm_;
    std::string error_;
};

}  // namespace plectra
