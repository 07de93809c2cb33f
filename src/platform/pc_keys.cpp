// The PC keyboard's codes: a table of each named key alone and with Shift, Ctrl and Alt, the
// Alt codes of the typed characters, and typed Unicode characters as code page 437 keys.
#include "platform/pc_keys.h"

#include <array>
#include <cstring>

#include "console/cp437.h"
#include "console/keys.h"

namespace plectra {

namespace {

// Codes of one key: alone, and with Shift, Ctrl and Alt; an empty key is a combination the PC
// has no code for.
struct KeyCodes {
    Key plain;
    Key shift;
    Key control;
    Key alt;
};

// The PC key of an extended code.
Key ext(unsigned char code) {
    return keys::extended(code);
}

// The codes of a named key, from a table made once.
const KeyCodes& codesOf(NamedKey key) {
    static const std::array<KeyCodes, 27> kCodes = [] {
        std::array<KeyCodes, 27> codes{};
        auto set = [&codes](NamedKey named, KeyCodes value) {
            codes[static_cast<std::size_t>(named)] = std::move(value);
        };
        set(NamedKey::kUp, {ext(keys::kUp), {}, ext(0x8D), ext(0x98)});
        set(NamedKey::kDown, {ext(keys::kDown), {}, ext(0x91), ext(0xA0)});
        set(NamedKey::kLeft, {ext(keys::kLeft), {}, ext(0x73), ext(0x9B)});
        set(NamedKey::kRight, {ext(keys::kRight), {}, ext(0x74), ext(0x9D)});
        set(NamedKey::kHome, {ext(keys::kHome), {}, ext(0x77), ext(0x97)});
        set(NamedKey::kEnd, {ext(keys::kEnd), {}, ext(0x75), ext(0x9F)});
        set(NamedKey::kPageUp, {ext(keys::kPageUp), {}, ext(0x84), ext(0x99)});
        set(NamedKey::kPageDown, {ext(keys::kPageDown), {}, ext(0x76), ext(0xA1)});
        set(NamedKey::kInsert, {ext(keys::kInsert), {}, ext(0x92), ext(0xA2)});
        set(NamedKey::kDelete, {ext(keys::kDelete), {}, ext(0x93), ext(0xA3)});
        set(NamedKey::kKeypadCentre, {ext(0x4C), {}, ext(0x8F), {}});
        set(NamedKey::kTab, {keys::character(keys::kTab), ext(0x0F), ext(0x94), ext(0xA5)});
        set(NamedKey::kEnter, {keys::character(keys::kEnter), {}, keys::character(10), ext(0x1C)});
        set(NamedKey::kBackspace,
            {keys::character(keys::kBackspace), {}, keys::character(0x7F), ext(0x0E)});
        set(NamedKey::kEscape, {keys::character(keys::kEscape), {}, {}, ext(0x01)});
        // F1 to F10 are 59 to 68, with Shift 84 to 93, Ctrl 94 to 103, Alt 104 to 113; F11 and
        // F12 are 133 and 134, with Shift 135 and 136, Ctrl 137 and 138, Alt 139 and 140.
        for (int i = 0; i < 12; ++i) {
            const auto k = static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + i);
            if (i < 10) {
                const auto n = static_cast<unsigned char>(i);
                set(k, {ext(0x3B + n), ext(0x54 + n), ext(0x5E + n), ext(0x68 + n)});
            } else {
                const auto n = static_cast<unsigned char>(i - 10);
                set(k, {ext(0x85 + n), ext(0x87 + n), ext(0x89 + n), ext(0x8B + n)});
            }
        }
        return codes;
    }();
    return kCodes[static_cast<std::size_t>(key)];
}

// The unshifted key of a shifted character on the US layout.
char unshifted(char c) {
    static constexpr char kShifted[] = "!@#$%^&*()_+{}:\"~|<>?";
    static constexpr char kBase[] = "1234567890-=[];'`\\,./";
    if (const char* at = std::strchr(kShifted, c); at != nullptr && c != '\0') {
        return kBase[at - kShifted];
    }
    return c;
}

}  // namespace

Modifiers modifiersOf(int parameter) {
    Modifiers modifiers;
    if (parameter < 2 || parameter > 256) return modifiers;
    const int bits = parameter - 1;
    modifiers.shift = (bits & 1) != 0;
    modifiers.alt = (bits & (2 | 8)) != 0;
    modifiers.control = (bits & 4) != 0;
    return modifiers;
}

Key pcKey(NamedKey key, Modifiers modifiers) {
    const KeyCodes& codes = codesOf(key);
    if (modifiers.alt && !codes.alt.empty()) return codes.alt;
    if (modifiers.control && !codes.control.empty()) return codes.control;
    if (modifiers.shift && !codes.shift.empty()) return codes.shift;
    return codes.plain;
}

std::optional<NamedKey> functionKey(int number) {
    if (number < 1 || number > 12) return std::nullopt;
    return static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + number - 1);
}

std::optional<unsigned char> altCode(char c) {
    if (const unsigned char letterOrDigit = keys::altScanCode(c); letterOrDigit != 0) {
        return letterOrDigit;
    }
    const char base = unshifted(c);
    if (base != c) return altCode(base);
    switch (c) {
        case '-': return 0x82;
        case '=': return 0x83;
        case '[': return 0x1A;
        case ']': return 0x1B;
        case ';': return 0x27;
        case '\'': return 0x28;
        case '`': return 0x29;
        case '\\': return 0x2B;
        case ',': return 0x33;
        case '.': return 0x34;
        case '/': return 0x35;
        default: return std::nullopt;
    }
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
    // Ctrl-2 (Ctrl-@) gives the character 0 on a terminal and 0, 3 on the PC keyboard.
    constexpr unsigned char kCtrlAt = 3;
    if (c == '\r' || c == '\n') return keys::character(keys::kEnter);
    if (c == 0x08 || c == 0x7F) return keys::character(keys::kBackspace);
    if (c == 0) return keys::extended(kCtrlAt);
    if (c < 0x20) return keys::character(static_cast<char>(c));
    if (auto byte = unicodeToCp437(c)) return keys::character(static_cast<char>(*byte));
    return std::nullopt;
}

std::optional<Key> modifiedCharacter(char32_t c, Modifiers modifiers) {
    switch (c) {
        case '\r': return pcKey(NamedKey::kEnter, modifiers);
        case '\t': return pcKey(NamedKey::kTab, modifiers);
        case 0x7F:
        case 0x08: return pcKey(NamedKey::kBackspace, modifiers);
        case 0x1B: return pcKey(NamedKey::kEscape, modifiers);
        default: break;
    }
    if (c > 0x20 && c < 0x7F) {
        const char ascii = static_cast<char>(c);
        if (modifiers.alt) {
            if (const auto code = altCode(ascii)) return keys::extended(*code);
        }
        if (modifiers.control &&
            ((ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z'))) {
            return keys::character(static_cast<char>(ascii & 0x1F));
        }
    }
    return translateCharacter(c);
}

}  // namespace plectra
