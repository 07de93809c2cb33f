// The key decoder: a small state machine over the bytes read (UTF-8, Esc, CSI and SS3 with
// their parameters), the terminal's own sequences looked up whole, the rest by the built-in forms.
#include "platform/key_translation.h"

#include <string_view>

#include "console/keys.h"

namespace plectra {

namespace {

constexpr unsigned char kEsc = 0x1B;
// A control sequence longer than this is not a key; it is dropped whole.
constexpr std::size_t kMaxSequence = 24;

// The numbers of a control sequence's parameters: "1;5" gives {1, 5}, an empty one 0.
std::vector<int> numbersOf(std::string_view parameters) {
    std::vector<int> numbers(1, 0);
    for (char c : parameters) {
        if (c == ';' || c == ':') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
            numbers.back() = numbers.back() * 10 + (c - '0');
        }
    }
    return numbers;
}

// The parameter at the index, or 0 where there is none.
int numberAt(const std::vector<int>& numbers, std::size_t index) {
    return index < numbers.size() ? numbers[index] : 0;
}

// The modifiers, with Alt added when an Esc came before the sequence.
Modifiers withAlt(Modifiers modifiers, bool alt) {
    modifiers.alt = modifiers.alt || alt;
    return modifiers;
}

// The final bytes that name the same key after CSI and after SS3.
std::optional<NamedKey> letterKey(unsigned char finalByte) {
    switch (finalByte) {
        case 'A': return NamedKey::kUp;
        case 'B': return NamedKey::kDown;
        case 'C': return NamedKey::kRight;
        case 'D': return NamedKey::kLeft;
        case 'H': return NamedKey::kHome;
        case 'F': return NamedKey::kEnd;
        case 'E': return NamedKey::kKeypadCentre;
        case 'P': return NamedKey::kF1;
        case 'Q': return functionKey(2);
        case 'R': return functionKey(3);
        case 'S': return functionKey(4);
        default: return std::nullopt;
    }
}

// The rxvt arrows: CSI a to d with Shift, SS3 a to d with Ctrl.
std::optional<NamedKey> rxvtArrow(unsigned char finalByte) {
    switch (finalByte) {
        case 'a': return NamedKey::kUp;
        case 'b': return NamedKey::kDown;
        case 'c': return NamedKey::kRight;
        case 'd': return NamedKey::kLeft;
        default: return std::nullopt;
    }
}

// The key of a VT220 sequence CSI n ~ by its number, with Shift where the number says so (rxvt
// numbers Shift-F3 to Shift-F10 25 to 34).
std::optional<Key> numberedKey(int number, Modifiers modifiers) {
    switch (number) {
        case 1:
        case 7: return pcKey(NamedKey::kHome, modifiers);
        case 2: return pcKey(NamedKey::kInsert, modifiers);
        case 3: return pcKey(NamedKey::kDelete, modifiers);
        case 4:
        case 8: return pcKey(NamedKey::kEnd, modifiers);
        case 5: return pcKey(NamedKey::kPageUp, modifiers);
        case 6: return pcKey(NamedKey::kPageDown, modifiers);
        default: break;
    }
    // F1 to F12 are 11 to 15, 17 to 21, 23 and 24: the numbering skips 16 and 22.
    static constexpr int kFunctionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    static constexpr int kShiftedNumbers[] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int index = 0; index < 12; ++index) {
        if (kFunctionNumbers[index] == number) return pcKey(*functionKey(index + 1), modifiers);
    }
    for (int index = 0; index < 8; ++index) {
        if (kShiftedNumbers[index] != number) continue;
        Modifiers shifted = modifiers;
        shifted.shift = true;
        return pcKey(*functionKey(index + 3), shifted);
    }
    return std::nullopt;
}

// The key of a whole control sequence: its parameter bytes and its final byte.
std::optional<Key> controlSequenceKey(std::string_view parameters, unsigned char finalByte,
                                      bool alt) {
    // Private sequences (mouse reports, replies) and those with intermediate bytes are no keys.
    for (char c : parameters) {
        if ((c < '0' || c > ';') && c != ':') return std::nullopt;
    }
    const std::vector<int> numbers = numbersOf(parameters);
    const Modifiers modifiers = withAlt(modifiersOf(numberAt(numbers, 1)), alt);
    switch (finalByte) {
        case '~':
            // xterm's report of a modified character key: CSI 27 ; modifier ; character ~
            if (numberAt(numbers, 0) == 27) {
                return modifiedCharacter(static_cast<char32_t>(numberAt(numbers, 2)), modifiers);
            }
            return numberedKey(numberAt(numbers, 0), modifiers);
        case 'u': return modifiedCharacter(static_cast<char32_t>(numberAt(numbers, 0)), modifiers);
        case '^': return numberedKey(numberAt(numbers, 0), withAlt({false, false, true}, alt));
        case '$': return numberedKey(numberAt(numbers, 0), withAlt({true, false, false}, alt));
        case '@': return numberedKey(numberAt(numbers, 0), withAlt({true, false, true}, alt));
        case 'Z': return pcKey(NamedKey::kTab, withAlt({true, false, false}, alt));
        default: break;
    }
    if (const auto key = rxvtArrow(finalByte)) {
        return pcKey(*key, withAlt({true, false, false}, alt));
    }
    if (const auto key = letterKey(finalByte)) return pcKey(*key, modifiers);
    return std::nullopt;
}

// The key of a whole SS3 sequence: cursor keys and F1 to F4 in application mode (with a
// modifier digit in some terminals: SS3 5 P), the keypad's Enter, digits and operators.
std::optional<Key> singleShiftKey(std::string_view parameters, unsigned char finalByte, bool alt) {
    const std::vector<int> numbers = numbersOf(parameters);
    const Modifiers modifiers = withAlt(modifiersOf(numbers.back()), alt);
    if (const auto key = letterKey(finalByte)) return pcKey(*key, modifiers);
    if (const auto key = rxvtArrow(finalByte)) {
        return pcKey(*key, withAlt({false, false, true}, alt));
    }
    if (finalByte == 'M') return pcKey(NamedKey::kEnter, modifiers);
    if (finalByte == 'X') return keys::character('=');
    if (finalByte >= 'j' && finalByte <= 'y') {
        // The keypad in application mode: "j" to "y" stand for * + , - . / and the digits.
        static constexpr char kKeypad[] = "*+,-./0123456789";
        return keys::character(kKeypad[finalByte - 'j']);
    }
    return std::nullopt;
}

// True for the bytes that end a control sequence.
bool isFinalByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

KeyTranslator::KeyTranslator(const std::vector<KeyBinding>& bindings, bool utf8) : utf8_(utf8) {
    for (const KeyBinding& binding : bindings) {
        // Single bytes (Backspace as DEL, say) are read as characters already.
        if (binding.sequence.size() >= 2 && binding.sequence[0] == '\x1b' && !binding.key.empty()) {
            bindings_.emplace(binding.sequence, binding.key);
        }
    }
}

void KeyTranslator::feed(unsigned char byte) {
    if (state_ != State::kGround) {
        if (collected_.size() < kMaxSequence) {
            collected_.push_back(static_cast<char>(byte));
        } else {
            overlong_ = true;
        }
    }
    switch (state_) {
        case State::kGround: ground(byte); return;
        case State::kEscape: afterEscape(byte); return;
        case State::kControlSequence: inControlSequence(byte); return;
        case State::kSingleShift: inSingleShift(byte); return;
        case State::kConsoleFunction:
            state_ = State::kGround;
            // The Linux console's F1 to F5: CSI [ A to CSI [ E.
            if (byte >= 'A' && byte <= 'E') {
                finish(pcKey(*functionKey(byte - 'A' + 1), withAlt({}, doubleEscape_)));
            } else {
                finish(std::nullopt);
            }
            return;
    }
}

// A byte outside a sequence: a character (UTF-8 collected whole), or the Esc that starts one.
void KeyTranslator::ground(unsigned char byte) {
    if (utf8Needed_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            utf8Value_ = (utf8Value_ << 6) | (byte & 0x3F);
            if (--utf8Needed_ == 0) emit(translateCharacter(utf8Value_));
            return;
        }
        utf8Needed_ = 0;  // a cut character is dropped; the byte starts afresh
    }
    if (byte == kEsc) {
        state_ = State::kEscape;
        collected_.assign(1, '\x1b');
        parameters_.clear();
        doubleEscape_ = false;
        overlong_ = false;
        return;
    }
    if (byte < 0x80 || !utf8_) {
        emit(translateCharacter(byte));
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        utf8Value_ = byte & 0x1F;
        utf8Needed_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        utf8Value_ = byte & 0x0F;
        utf8Needed_ = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        utf8Value_ = byte & 0x07;
        utf8Needed_ = 3;
    }
}

// The byte after an Esc: a sequence's start, a second Esc, or a key typed with Alt.
void KeyTranslator::afterEscape(unsigned char byte) {
    if (byte == '[') {
        state_ = State::kControlSequence;
        return;
    }
    if (byte == 'O') {
        state_ = State::kSingleShift;
        return;
    }
    if (byte == kEsc && !doubleEscape_) {
        // Esc Esc: rxvt sends Alt with a cursor key so; else two Esc keys.
        doubleEscape_ = true;
        return;
    }
    if (doubleEscape_) {
        emit(keys::character(keys::kEscape));
        if (byte == kEsc) {
            collected_.assign(2, '\x1b');  // the second and this one wait as a pair
            return;
        }
        doubleEscape_ = false;
        collected_.erase(0, 1);
    }
    state_ = State::kGround;
    if (const auto bound = bindings_.find(collected_); bound != bindings_.end()) {
        emit(bound->second);
        return;
    }
    // Esc typed at once before a key is Alt with that key, where the PC has such a key.
    const Modifiers alt{false, true, false};
    if (byte == '\r' || byte == '\n') {
        emit(pcKey(NamedKey::kEnter, alt));
    } else if (byte == 0x7F || byte == 0x08) {
        emit(pcKey(NamedKey::kBackspace, alt));
    } else if (byte == '\t') {
        emit(pcKey(NamedKey::kTab, alt));
    } else if (const auto code = byte > 0x20 && byte < 0x7F ? altCode(static_cast<char>(byte))
                                                            : std::optional<unsigned char>()) {
        emit(keys::extended(*code));
    } else {
        emit(keys::character(keys::kEscape));
        ground(byte);
    }
}

// A byte after CSI: a parameter, the final byte, or the end of what was no sequence.
void KeyTranslator::inControlSequence(unsigned char byte) {
    if (byte == '[' && parameters_.empty()) {
        state_ = State::kConsoleFunction;
        return;
    }
    // rxvt ends Shift with Insert and its kin with "$", which ECMA-48 calls an intermediate.
    if (byte == '$' && !parameters_.empty()) {
        state_ = State::kGround;
        finish(controlSequenceKey(parameters_, byte, doubleEscape_));
        return;
    }
    if (byte >= 0x20 && byte <= 0x3F) {
        parameters_.push_back(static_cast<char>(byte));
        return;
    }
    state_ = State::kGround;
    if (isFinalByte(byte)) {
        finish(controlSequenceKey(parameters_, byte, doubleEscape_));
    } else {
        // Not a sequence after all: what was collected is dropped, the byte counts.
        ground(byte);
    }
}

// A byte after SS3: a modifier digit, the final byte, or keys typed by hand.
void KeyTranslator::inSingleShift(unsigned char byte) {
    if ((byte >= '0' && byte <= '9') || byte == ';') {
        parameters_.push_back(static_cast<char>(byte));
        return;
    }
    state_ = State::kGround;
    if (isFinalByte(byte)) {
        finish(singleShiftKey(parameters_, byte, doubleEscape_));
        return;
    }
    // Alt-O, what followed it, then the byte as typed.
    if (doubleEscape_) emit(keys::character(keys::kEscape));
    emit(keys::extended(keys::altScanCode('O')));
    for (char c : parameters_) emit(translateCharacter(static_cast<unsigned char>(c)));
    ground(byte);
}

// The end of a sequence: the entry's key for it wins over the built-in one.
void KeyTranslator::finish(std::optional<Key> builtIn) {
    if (overlong_) return;
    if (const auto bound = bindings_.find(collected_); bound != bindings_.end()) {
        emit(bound->second);
    } else {
        emit(std::move(builtIn));
    }
}

void KeyTranslator::idle() {
    utf8Needed_ = 0;
    const State state = state_;
    state_ = State::kGround;
    if (state == State::kGround) return;
    if (doubleEscape_) emit(keys::character(keys::kEscape));
    switch (state) {
        case State::kGround: return;
        case State::kEscape: emit(keys::character(keys::kEscape)); return;
        case State::kSingleShift: emit(keys::extended(keys::altScanCode('O'))); break;
        case State::kControlSequence:
        case State::kConsoleFunction:
            // Esc and "[" typed by hand are Alt with "[".
            emit(keys::extended(*altCode('[')));
            if (state == State::kConsoleFunction) emit(keys::character('['));
            break;
    }
    for (char c : parameters_) emit(translateCharacter(static_cast<unsigned char>(c)));
}

std::optional<Key> KeyTranslator::take() {
    if (keys_.empty()) return std::nullopt;
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

// Queues a key; nothing for none.
void KeyTranslator::emit(std::optional<Key> key) {
    if (key && !key->empty()) keys_.push_back(std::move(*key));
}

}  // namespace plectra
