// The values of a line-input entry: the text answer and the numeric answer. Whatever follows the
// value in the entry is ignored.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/entry_value.h"
#include "console/number_text.h"

namespace plectra {

namespace {

// Blanks, TABs and line feeds before the value are not part of it.
std::string_view skipLeadingSpace(std::string_view entry) {
    const std::size_t start = entry.find_first_not_of(" \t\n");
    return start == std::string_view::npos ? std::string_view{} : entry.substr(start);
}

// The value of one digit in the given base, or -1 when the character is not such a digit.
int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    }
    return value < base ? value : -1;
}

// The base that the character after "&" selects, and how many characters the radix takes:
// "&H" hexadecimal, "&O" and "&Q" octal, "&B" binary, and "&" straight before a digit octal.
struct Radix {
    int base = 0;
    std::size_t letters = 0;
};

// The radix that the character after "&" selects.
Radix radixAfterAmpersand(char c) {
    switch (c) {
        case 'H':
        case 'h': return {16, 1};
        case 'O':
        case 'o':
        case 'Q':
        case 'q': return {8, 1};
        case 'B':
        case 'b': return {2, 1};
        default: return {8, 0};
    }
}

// The whole number spelt after "&" (digits is the text after the ampersand), its 16 bits read as
// two's complement; 0 when no digit follows the radix or the number needs more than 16 bits.
float radixValue(std::string_view digits) {
    if (digits.empty()) return 0.0f;
    const Radix radix = radixAfterAmpersand(digits[0]);
    digits.remove_prefix(radix.letters);
    std::int32_t value = 0;
    bool anyDigit = false;
    for (const char c : digits) {
        const int digit = digitValue(c, radix.base);
        if (digit < 0) break;
        anyDigit = true;
        value = value * radix.base + digit;
        if (value > 0xFFFF) return 0.0f;
    }
    if (!anyDigit) return 0.0f;
    return static_cast<float>(value >= 0x8000 ? value - 0x10000 : value);
}

}  // namespace

std::string textValue(std::string_view entry) {
    const std::string_view rest = skipLeadingSpace(entry);
    if (!rest.empty() && rest[0] == '"') {
        const std::string_view quoted = rest.substr(1);
        return std::string(quoted.substr(0, quoted.find('"')));
    }
    return std::string(rest.substr(0, rest.find(',')));
}

float numericValue(std::string_view entry) {
    const std::string_view rest = skipLeadingSpace(entry);
    if (!rest.empty() && rest[0] == '&') return radixValue(rest.substr(1));
    return decimalValue(rest);
}

}  // namespace plectra
