// What the console needs from a real or simulated terminal: show the screen, deliver PC keys.
#pragma once

#include <string>

#include "console/screen.h"

namespace plectra {

// A key as the PC keyboard gives it: one character, or the character 0 followed by the scan code.
using Key = std::string;

class Terminal {
  public:
    virtual ~Terminal() = default;

    // Takes the oldest waiting key, or gives "" at once when none waits. The terminal may show
    // the screen here, at a bounded rate, since the program is busy between polls.
    virtual Key pollKey(const Screen& screen) = 0;

    // Shows the screen, then waits for the next key and takes it.
    virtual Key waitKey(const Screen& screen) = 0;

    // Shows the screen now, for a picture the program moves on from without waiting for a key
    // (a progress line). A terminal that keeps no picture does nothing.
    virtual void present(const Screen& /*screen*/) {}
};

}  // namespace plectra
