// The shared message box, the sure (y/n) question and the wait for any key.
#pragma once

#include "console/console.h"

namespace plectra {

// Draws the 25 x 3 box at rows 10-12 from column 30 in yellow on red; leaves the cursor at
// row 11, column 31 and the colours 14 on 4.
void messageBox(Console& console);

// Asks "sure (y/n) " in the message box until the lower-cased answer is "y" or "n"; true for
// "y". The colours are 7 on 0 again on return.
bool askSure(Console& console);

// Waits for any key and throws it away.
void waitForKey(Console& console);

}  // namespace plectra
