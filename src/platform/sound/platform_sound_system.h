// The real sound system: libsndfile for WAV files, ALSA for the device, SIGINT for Ctrl-C.
#pragma once

#include "files/sound_output.h"
#include "platform/sound/wav_file_writer.h"

namespace plectra {

class PlatformSoundSystem : public SoundSystem {
  public:
    WavEncoder& wavEncoder() override { return wavWriter_; }
    std::unique_ptr<SoundOutput> openDevice(const std::string& device, int rate,
                                            std::string& error) override;
    std::unique_ptr<StopRequest> catchStop() override;
    bool standardOutputIsTerminal() override;

  private:
    WavFileWriter wavWriter_;
};

}  // namespace plectra
