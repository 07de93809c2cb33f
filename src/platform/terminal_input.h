// The terminal's keys: the bytes waiting on the input descriptor, read as they come and turned
// into PC keys. A terminal that has gone (end of file, an error, a hang-up) ends the program as a
// hang-up does.
#pragma once

#include <optional>
#include <vector>

#include "platform/key_translation.h"

namespace plectra {

class TerminalInput {
  public:
    TerminalInput(int descriptor, const std::vector<KeyBinding>& bindings, bool utf8);

    // Reads what is waiting, after waiting up to `milliseconds` for it (0: only what is there);
    // true when something was read. A signal ends the wait early. Throws ProgramEnd{129} when
    // the terminal has gone.
    bool read(int milliseconds);
    // The oldest key read.
    std::optional<Key> take() { return translator_.take(); }
    // True while read bytes wait to learn what follows them (an Esc, say).
    bool pending() const { return translator_.pending(); }
    // Nothing followed at once.
    void idle() { translator_.idle(); }

  private:
    int descriptor_;
    KeyTranslator translator_;
};

}  // namespace plectra
