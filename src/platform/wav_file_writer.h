// WAV files through libsndfile, encoded in memory so that the file itself is written through
// the program's file system like every other file.
#pragma once

#include "files/sound_output.h"

namespace plectra {

class WavFileWriter : public WavEncoder {
  public:
    std::optional<std::string> encode(std::span<const std::int16_t> samples, int rate,
                                      std::string& error) override;
};

}  // namespace plectra
