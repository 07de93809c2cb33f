// The shared message box, the wait for any key, and the (W)ait pictures.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace plectra {

// A uniform source of values in [0, 1) that starts from the same fixed state on every run.
class RandomSource {
  public:
    float next();

  private:
    std::uint32_t state_ = 0x2545F491u;
};

// Draws the 25 x 3 box at rows 10-12 from column 30 in yellow on red; leaves the cursor at
// row 11, column 31 and the colours 14 on 4.
void messageBox(Console& console);

// Asks "sure (y/n) " in the message box until the lower-cased answer is "y" or "n"; true for
// "y". The colours are 7 on 0 again on return.
bool askSure(Console& console);

// Waits for any key and throws it away.
void waitForKey(Console& console);

// Fills the screen with random pictures (bytes 1 to 6) in random colours until a key comes;
// the key is thrown away and the colours are 7 on 0 again.
void colourBlocks(Console& console, RandomSource& random);

}  // namespace plectra
