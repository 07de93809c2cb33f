#include "console/message_box.h"

#include <string>

#include "console/cp437.h"
namespace plectra {

float RandomSource::next() {
    // xorshift32: small, fast, and the same sequence on every run.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits give a float in [0, 1) exactly.
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

void messageBox(Console& console) {
    const std::string rule(23, '\xCD');
    console.moveCursor(10, 30);
    console.setColours(14, 4);
    console.printText("\xC9" + rule + "\xBB");
    console.endLine();
    console.moveCursor(11, 30);
    console.printText("\xBA" + std::string(23, ' ') + "\xBA");
    console.endLine();
    console.moveCursor(12, 30);
    console.printText("\xC8" + rule + "\xBC");
    console.endLine();
    console.moveCursor(11, 31);
}

bool askSure(Console& console) {
    for (;;) {
        messageBox(console);
        console.moveCursor(11, 31);
        const std::string answer = lowerCase(console.inputText("sure (y/n) "));
        console.setColours(7, 0);
        if (answer == "y") return true;
        if (answer == "n") return false;
    }
}

void waitForKey(Console& console) {
    console.waitKey();
}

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
