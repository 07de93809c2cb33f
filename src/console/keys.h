// PC keyboard keys as the console delivers them.
#pragma once

#include <string>

#include "console/terminal.h"

namespace plectra::keys {

inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kEscape = 27;
inline constexpr char kTab = 9;
// Ctrl-C: the break key, which ends the program.
inline constexpr char kBreak = 3;

// Scan codes of keys that have no character.
enum ScanCode : unsigned char {
    kF1 = 59,
    kF2 = 60,
    kF3 = 61,
    kF4 = 62,
    kF5 = 63,
    kF6 = 64,
    kF7 = 65,
    kF8 = 66,
    kF9 = 67,
    kF10 = 68,
    kF11 = 133,
    kF12 = 134,
    kHome = 71,
    kUp = 72,
    kPageUp = 73,
    kLeft = 75,
    kRight = 77,
    kEnd = 79,
    kDown = 80,
    kPageDown = 81,
    kInsert = 82,
    kDelete = 83,
};

// The key of one character.
inline Key character(char c) {
    return Key(1, c);
}
// The key of a scan code: the character 0 followed by the code.
inline Key extended(unsigned char scanCode) {
    return Key{'\0', static_cast<char>(scanCode)};
}

// True when the key is the one character c.
inline bool isCharacter(const Key& key, char c) {
    return key.size() == 1 && key[0] == c;
}
// True when the key is the key of the scan code.
inline bool isExtended(const Key& key, unsigned char scanCode) {
    return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scanCode;
}

// Scan code of Alt with a letter (a to z) or a digit (0 to 9); 0 for any other character.
unsigned char altScanCode(char c);

}  // namespace plectra::keys
