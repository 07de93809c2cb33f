// Turns what a curses terminal reads (characters and curses key codes) into PC keys: one
// character, or the character 0 followed by the PC scan code. No I/O: the terminal adapter feeds
// it the input it reads and tells it when nothing more followed at once, so the rules for a lone
// Esc, Alt combinations and escape sequences unknown to curses can be tested without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/terminal.h"

namespace plectra {

// One item read from curses: a Unicode character (wget_wch gave OK), or a curses key code
// (wget_wch gave KEY_CODE_YES, for example KEY_UP or KEY_F(1)).
struct InputEvent {
    enum class Kind { kCharacter, kKeyCode };
    Kind kind = Kind::kCharacter;
    std::uint32_t value = 0;

    static InputEvent character(char32_t c) { return {Kind::kCharacter, c}; }
    static InputEvent keyCode(int code) {
        return {Kind::kKeyCode, static_cast<std::uint32_t>(code)};
    }
};

// The PC key of one curses key code, or nothing for codes that have no PC key.
std::optional<Key> translateKeyCode(int keyCode);

// The PC key of one typed Unicode character outside an escape sequence: Enter (CR or LF) gives
// 13, Backspace (BS or DEL) 8, other control characters themselves; a printable character gives
// its code page 437 byte, or nothing when code page 437 has no such character.
std::optional<Key> translateCharacter(char32_t c);

// The code page 437 byte of a Unicode character, or nothing.
std::optional<unsigned char> unicodeToCp437(char32_t c);

class KeyTranslator {
  public:
    // Takes one item that was read.
    void feed(InputEvent event);
    // Says that no further input followed at once: a pending Esc is a key of its own.
    void idle();
    // True while an Esc waits to learn whether a key follows it at once.
    bool pending() const { return state_ != State::kGround; }
    // Takes the oldest translated key.
    std::optional<Key> take();

  private:
    enum class State { kGround, kEscape, kControlSequence, kSingleShift };

    void ground(InputEvent event);
    void finishControlSequence(char32_t finalByte);
    void finishSingleShift(char32_t finalByte);
    void emit(std::optional<Key> key);

    State state_ = State::kGround;
    std::string sequence_;  // parameter and intermediate bytes of a control sequence
    bool overlong_ = false;
    std::deque<Key> keys_;
};

}  // namespace plectra
