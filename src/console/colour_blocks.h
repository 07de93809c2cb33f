// The (W)ait pictures and the random source that places them.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace plectra {

// A uniform source of values in [0, 1) that starts from the same fixed state on every run.
class RandomSource {
  public:
    // The next value; the sequence is the same on every run.
    float next();

  private:
    std::uint32_t state_ = 0x2545F491u;
};

// Fills the screen with random pictures (bytes 1 to 6) in random colours until a key comes;
// the key is thrown away and the colours are 7 on 0 again.
void colourBlocks(Console& console, RandomSource& random);

}  // namespace plectra
