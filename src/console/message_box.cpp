// The message box at rows 10 to 12, the sure (y/n) question asked in it, and the wait for a key.
#include "console/message_box.h"

#include <string>

#include "console/cp437.h"
namespace plectra {

// Draws the box and leaves the cursor inside it.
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

// Asks until the answer is y or n.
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

// Takes one key and throws it away.
void waitForKey(Console& console) {
    console.waitKey();
}

}  // namespace plectra
