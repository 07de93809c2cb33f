// The PC keyboard's codes for the keys a terminal names: each key with Shift, Ctrl or Alt as the
// PC's BIOS gives it (one character, or the character 0 and an extended code), and the key
// without its modifier where the PC has no code of its own for the combination.
#pragma once

#include <optional>

#include "console/terminal.h"

namespace plectra {

// The keys a terminal sends as escape sequences, and the character keys that take modifiers.
enum class NamedKey : unsigned char {
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    kInsert,
    kDelete,
    kKeypadCentre,
    kTab,
    kEnter,
    kBackspace,
    kEscape,
    kF1,  // kF1 to kF12 follow each other
    kF12 = kF1 + 11,
};

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool control = false;
};

// The modifiers of an xterm modifier parameter: 1 plus the bits 1 Shift, 2 Alt, 4 Ctrl, 8 Meta
// (taken as Alt); 0 or 1 is none.
Modifiers modifiersOf(int parameter);

// The PC key of a named key with modifiers. Alt goes before Ctrl, Ctrl before Shift, as on the
// PC; a combination the PC has no code for gives the key without its modifiers.
Key pcKey(NamedKey key, Modifiers modifiers = {});

// The function key F1 to F12 as a named key; nothing for other numbers.
std::optional<NamedKey> functionKey(int number);

// The PC's extended code of Alt with a printable ASCII character: letters, digits and the
// punctuation of the US layout (a shifted character counts as the key it is on, "<" as ",");
// nothing for the blank.
std::optional<unsigned char> altCode(char c);

// The code page 437 byte of a Unicode character, or nothing.
std::optional<unsigned char> unicodeToCp437(char32_t c);

// The PC key of one typed Unicode character: Enter (CR or LF) gives 13, Backspace (BS or DEL) 8,
// the character 0 (Ctrl-@) 0 and 3 as on the PC, other control characters themselves; a
// printable character its code page 437 byte, or nothing when code page 437 lacks it.
std::optional<Key> translateCharacter(char32_t c);

// The PC key of a character typed with modifiers (an xterm "modifyOtherKeys" report): Alt gives
// its extended code, Ctrl with a letter its control character, else the character itself.
std::optional<Key> modifiedCharacter(char32_t c, Modifiers modifiers);

}  // namespace plectra
