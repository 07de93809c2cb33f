#include "platform/key_translation.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include "console/cp437.h"
#include "console/keys.h"

namespace plectra {

namespace {

// PC scan codes of keys that only the wider keyboards or the keypad have.
constexpr unsigned char kShiftTab = 15;
constexpr unsigned char kKeypadCentre = 76;
constexpr unsigned char kShiftF1 = 84;  // Shift-F1 to Shift-F10 are 84 to 93
constexpr unsigned char kShiftF11 = 135;
constexpr unsigned char kShiftF12 = 136;
// Ctrl-2 (Ctrl-@) gives the character 0 on a terminal and 0, 3 on the PC keyboard.
constexpr unsigned char kCtrlAt = 3;

// A control sequence longer than this is not a key; it is dropped.
constexpr std::size_t kMaxSequence = 16;

bool isAsciiLetterOrDigit(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::optional<Key> functionKey(int number) {
    static constexpr unsigned char kScanCodes[12] = {keys::kF1, keys::kF2,  keys::kF3,  keys::kF4,
                                                     keys::kF5, keys::kF6,  keys::kF7,  keys::kF8,
                                                     keys::kF9, keys::kF10, keys::kF11, keys::kF12};
    if (number >= 1 && number <= 12) return keys::extended(kScanCodes[number - 1]);
    // Terminals report Shift with F1 to F12 as F13 to F24.
    if (number >= 13 && number <= 22) {
        return keys::extended(static_cast<unsigned char>(kShiftF1 + (number - 13)));
    }
    if (number == 23) return keys::extended(kShiftF11);
    if (number == 24) return keys::extended(kShiftF12);
    return std::nullopt;
}

// The number that a control sequence's parameters begin with ("3;5" gives 3), or 0.
int firstParameter(const std::string& parameters) {
    int value = 0;
    for (char c : parameters) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 1000) return 0;
    }
    return value;
}

}  // namespace

std::optional<Key> translateKeyCode(int keyCode) {
    switch (keyCode) {
        case KEY_ENTER: return keys::character(keys::kEnter);
        case KEY_BACKSPACE: return keys::character(keys::kBackspace);
        case KEY_UP: return keys::extended(keys::kUp);
        case KEY_DOWN: return keys::extended(keys::kDown);
        case KEY_LEFT: return keys::extended(keys::kLeft);
        case KEY_RIGHT: return keys::extended(keys::kRight);
        case KEY_HOME:
        case KEY_A1: return keys::extended(keys::kHome);
        case KEY_END:
        case KEY_C1: return keys::extended(keys::kEnd);
        case KEY_PPAGE:
        case KEY_A3: return keys::extended(keys::kPageUp);
        case KEY_NPAGE:
        case KEY_C3: return keys::extended(keys::kPageDown);
        case KEY_B2: return keys::extended(kKeypadCentre);
        case KEY_IC: return keys::extended(keys::kInsert);
        case KEY_DC: return keys::extended(keys::kDelete);
        case KEY_BTAB: return keys::extended(kShiftTab);
        default: break;
    }
    if (keyCode > KEY_F0 && keyCode <= KEY_F(24)) return functionKey(keyCode - KEY_F0);
    return std::nullopt;
}

std::optional<unsigned char> unicodeToCp437(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return static_cast<unsigned char>(c);
    // The upper half first, so that a character both halves could give gets its usual byte.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (kCp437ToUnicode[byte] == c) return static_cast<unsigned char>(byte);
    }
    for (int byte = 0x01; byte <= 0x7F; ++byte) {
        if (byte >= 0x20 && byte <= 0x7E) continue;
        if (kCp437ToUnicode[byte] == c) return static_cast<unsigned char>(byte);
    }
    return std::nullopt;
}

std::optional<Key> translateCharacter(char32_t c) {
    if (c == '\r' || c == '\n') return keys::character(keys::kEnter);
    if (c == 0x08 || c == 0x7F) return keys::character(keys::kBackspace);
    if (c == 0) return keys::extended(kCtrlAt);
    if (c < 0x20) return keys::character(static_cast<char>(c));
    if (auto byte = unicodeToCp437(c)) return keys::character(static_cast<char>(*byte));
    return std::nullopt;
}

void KeyTranslator::feed(InputEvent event) {
    const bool isCharacter = event.kind == InputEvent::Kind::kCharacter;
    const char32_t c = event.value;
    switch (state_) {
        case State::kGround: ground(event); return;
        case State::kEscape:
            if (isCharacter && c == '[') {
                state_ = State::kControlSequence;
                sequence_.clear();
                overlong_ = false;
            } else if (isCharacter && c == 'O') {
                state_ = State::kSingleShift;
            } else if (isCharacter && isAsciiLetterOrDigit(c)) {
                // Alt with a letter or digit: the terminal sends Esc and the key at once.
                state_ = State::kGround;
                emit(keys::extended(keys::altScanCode(static_cast<char>(c))));
            } else {
                state_ = State::kGround;
                emit(keys::character(keys::kEscape));
                ground(event);
            }
            return;
        case State::kControlSequence:
            if (isCharacter && c >= 0x20 && c <= 0x3F) {
                if (sequence_.size() < kMaxSequence) {
                    sequence_.push_back(static_cast<char>(c));
                } else {
                    overlong_ = true;
                }
            } else if (isCharacter && c >= 0x40 && c <= 0x7E) {
                state_ = State::kGround;
                // A sequence too long to be a key is dropped whole.
                if (!overlong_) finishControlSequence(c);
            } else {
                // Not a sequence after all: what was collected is dropped.
                state_ = State::kGround;
                ground(event);
            }
            return;
        case State::kSingleShift:
            state_ = State::kGround;
            if (isCharacter && c >= 0x40 && c <= 0x7E) {
                finishSingleShift(c);
            } else {
                emit(keys::extended(keys::altScanCode('O')));
                ground(event);
            }
            return;
    }
}

void KeyTranslator::idle() {
    switch (state_) {
        case State::kGround: return;
        case State::kEscape: emit(keys::character(keys::kEscape)); break;
        case State::kControlSequence:
            // Esc, then "[" and what followed it, typed by hand.
            emit(keys::character(keys::kEscape));
            emit(keys::character('['));
            for (char c : sequence_) emit(translateCharacter(static_cast<unsigned char>(c)));
            break;
        case State::kSingleShift: emit(keys::extended(keys::altScanCode('O'))); break;
    }
    state_ = State::kGround;
}

std::optional<Key> KeyTranslator::take() {
    if (keys_.empty()) return std::nullopt;
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void KeyTranslator::ground(InputEvent event) {
    if (event.kind == InputEvent::Kind::kKeyCode) {
        emit(translateKeyCode(static_cast<int>(event.value)));
    } else if (event.value == keys::kEscape) {
        state_ = State::kEscape;
    } else {
        emit(translateCharacter(event.value));
    }
}

namespace {

// The final bytes that mean the same key after CSI and after SS3: the cursor keys, Home, End,
// the keypad's centre and F1 to F4.
std::optional<Key> cursorOrFunctionKey(char32_t finalByte) {
    switch (finalByte) {
        case 'A': return keys::extended(keys::kUp);
        case 'B': return keys::extended(keys::kDown);
        case 'C': return keys::extended(keys::kRight);
        case 'D': return keys::extended(keys::kLeft);
        case 'H': return keys::extended(keys::kHome);
        case 'F': return keys::extended(keys::kEnd);
        case 'E': return keys::extended(kKeypadCentre);
        case 'P': return functionKey(1);
        case 'Q': return functionKey(2);
        case 'R': return functionKey(3);
        case 'S': return functionKey(4);
        default: return std::nullopt;
    }
}

// The keys of the VT220 sequences CSI n ~, by their first parameter n.
std::optional<Key> tildeKey(int parameter) {
    switch (parameter) {
        case 1:
        case 7: return keys::extended(keys::kHome);
        case 2: return keys::extended(keys::kInsert);
        case 3: return keys::extended(keys::kDelete);
        case 4:
        case 8: return keys::extended(keys::kEnd);
        case 5: return keys::extended(keys::kPageUp);
        case 6: return keys::extended(keys::kPageDown);
        default: break;
    }
    // F1 to F12 are 11 to 15, 17 to 21, 23 and 24: the numbering skips 16 and 22.
    static constexpr int kFunctionParameters[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (int index = 0; index < 12; ++index) {
        if (kFunctionParameters[index] == parameter) return functionKey(index + 1);
    }
    return std::nullopt;
}

}  // namespace

// The keys of the xterm and VT220 control sequences that curses may not know: CSI A to D, H, F,
// Z and CSI n ~, with or without modifier parameters (which are ignored).
void KeyTranslator::finishControlSequence(char32_t finalByte) {
    if (!sequence_.empty() && (sequence_[0] < '0' || sequence_[0] > ';')) return;  // private
    if (finalByte == 'Z') {
        emit(keys::extended(kShiftTab));
    } else if (finalByte == '~') {
        emit(tildeKey(firstParameter(sequence_)));
    } else {
        emit(cursorOrFunctionKey(finalByte));
    }
}

// The keys of the SS3 sequences (Esc O and one byte): cursor keys and F1 to F4 in application
// mode, and the keypad's Enter, digits and operators.
void KeyTranslator::finishSingleShift(char32_t finalByte) {
    if (std::optional<Key> key = cursorOrFunctionKey(finalByte)) {
        emit(std::move(key));
        return;
    }
    if (finalByte == 'M') {
        emit(keys::character(keys::kEnter));
    } else if (finalByte == 'X') {
        emit(keys::character('='));
    } else if (finalByte >= 'j' && finalByte <= 'y') {
        // The keypad in application mode: "j" to "y" stand for * + , - . / and the digits.
        static constexpr char kKeypad[] = "*+,-./0123456789";
        emit(keys::character(kKeypad[finalByte - 'j']));
    }
}

void KeyTranslator::emit(std::optional<Key> key) {
    if (key) keys_.push_back(std::move(*key));
}

}  // namespace plectra
