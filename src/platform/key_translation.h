// Turns the bytes a terminal sends into PC keys: one character, or the character 0 followed by
// the PC's extended code. It knows the escape sequences of the xterm, VT220, rxvt and Linux
// console forms, with their modifier parameters (CSI 1;5C is Ctrl-Right), Esc typed at once
// before a key as Alt with that key, and the sequences a terminal's terminfo entry names. No I/O:
// the terminal adapter feeds it what it reads and tells it when nothing more followed at once,
// so every rule can be tested without a terminal.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "platform/pc_keys.h"

namespace plectra {

// A sequence a terminal's entry names for a key, and the PC key it stands for.
struct KeyBinding {
    std::string sequence;
    Key key;
};

class KeyTranslator {
  public:
    // `bindings`: sequences of the terminal's entry, which win over the built-in forms. `utf8`:
    // the terminal sends UTF-8; else each byte is one character (ISO 8859-1).
    explicit KeyTranslator(const std::vector<KeyBinding>& bindings = {}, bool utf8 = true);

    // Takes one byte that was read.
    void feed(unsigned char byte);
    // Says that no further input followed at once: what is pending is keys typed by hand.
    void idle();
    // True while bytes wait to learn what follows them.
    bool pending() const { return state_ != State::kGround || utf8Needed_ > 0; }
    // Takes the oldest translated key.
    std::optional<Key> take();

  private:
    enum class State { kGround, kEscape, kControlSequence, kSingleShift, kConsoleFunction };

    // The byte in each state of the decoder: between keys, after Esc, in a CSI sequence, after
    // SS3.
    void ground(unsigned char byte);
    void afterEscape(unsigned char byte);
    void inControlSequence(unsigned char byte);
    void inSingleShift(unsigned char byte);
    // Ends the sequence collected so far: the entry's key for it, or the built-in one, or none.
    void finish(std::optional<Key> builtIn);
    // Queues the key, when there is one.
    void emit(std::optional<Key> key);

    std::map<std::string, Key> bindings_;
    bool utf8_;
    State state_ = State::kGround;
    bool doubleEscape_ = false;  // Esc Esc: the sequence that follows is Alt with its key
    std::string collected_;      // the bytes of the sequence, Esc included
    std::string parameters_;     // the bytes after CSI or SS3
    bool overlong_ = false;      // too long to be a key
    char32_t utf8Value_ = 0;
    int utf8Needed_ = 0;
    std::deque<Key> keys_;
};

}  // namespace plectra
