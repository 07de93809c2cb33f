// W: the (W)ait pictures, random pictures in random colours until a key comes, and the
// random source that places them.
#include "console/colour_blocks.h"

#include <string>

namespace plectra {

// The next value of the sequence.
float RandomSource::next() {
    // xorshift32: small, fast, and the same sequence on every run.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits give a float in [0, 1) exactly.
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

// Draws one random picture after another, polling for a key after each.
void colourBlocks(Console& console, RandomSource& random) {
    for (;;) {
        const float r1 = random.next();
        const float r2 = random.next();
        const float r3 = random.next();
        const float r4 = random.next();
        const float r5 = random.next();
        const int row = 1 + static_cast<int>(23.0f * r1);
        const int column = 1 + static_cast<int>(78.0f * r2);
        const int picture = static_cast<int>(6.0f * r3 + 1.0f);
        const int foreground = 1 + static_cast<int>(15.0f * r4);
        const int background = 1 + static_cast<int>(15.0f * r5);
        console.setColours(foreground, background);
        console.moveCursor(row, column);
        console.printText(std::string(1, static_cast<char>(picture)));
        console.endLine();
        if (!console.pollKey().empty()) break;
    }
    console.setColours(7, 0);
}

}  // namespace plectra
