// WAV files through libsndfile, encoded in memory so that the file itself is written through
// the program's file system like every other file.
#pragma once

#include "files/sound_output.h"

namespace plectra {

class WavFileWriter : public WavEncoder {
  public:
    std::optional<std::string> encodeStream(std::int64_t count, int rate,
                                            const SampleProducer& produce,
                                            std::string& error) override;
};

}  // namespace plectra
