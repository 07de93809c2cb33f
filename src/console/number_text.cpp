// Numbers as text and text as numbers: the seven-digit form in which every number is shown on the
// screen and written to files, and the reading of a decimal number from the start of a text.
// Both work without the C locale functions (printf, strtod), whose decimal point follows the
// process locale; std::to_chars and std::from_chars always use ".".
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "console/number_text.h"

namespace plectra {

namespace {

constexpr int kSignificantDigits = 7;

// More digits after the point than any single-precision value has in its exact decimal expansion
// (the longest, the smallest subnormals, have 105 significant digits), so the scientific form
// printed with it is the exact value, not a rounded one.
constexpr int kExactPrecision = 120;

// The value rounded to seven significant digits: magnitude = 0.digits x 10^exponent, with digits
// holding 1 to 7 characters and no trailing zeros.
struct RoundedDecimal {
    std::string digits;
    int exponent = 0;
};

// Rounds a finite, non-zero magnitude half up at the eighth significant digit of its exact
// decimal expansion.
RoundedDecimal roundToSevenDigits(float magnitude) {
    std::array<char, kExactPrecision + 16> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(magnitude),
                      std::chars_format::scientific, kExactPrecision);
    // The text is "d.ddd...e+XX" (or e-XX); d.ddd x 10^XX is 0.dddd x 10^(XX+1).
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t marker = text.find('e');
    std::string digits;
    digits.push_back(text[0]);
    digits.append(text.substr(2, marker - 2));
    int exponent = 0;
    const std::string_view exponentText = text.substr(marker + 1);
    std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    exponent += 1;

    const bool roundUp = digits[kSignificantDigits] >= '5';
    digits.resize(kSignificantDigits);
    if (roundUp) {
        int position = kSignificantDigits - 1;
        while (position >= 0 && digits[position] == '9') {
            digits[position] = '0';
            --position;
        }
        if (position >= 0) {
            ++digits[position];
        } else {
            // 9999999 rounded up: the carry makes a new leading digit.
            digits = "1";
            exponent += 1;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return {digits, exponent};
}

}  // namespace

// An infinity is written as the largest single-precision value of its sign, which is also what
// decimalValue reads for a number too large to hold, so such a value reads back as what it shows.
// A NaN, which no input can produce, is written " NaN " so that it stays visible; it reads back
// as 0.
std::string numberToText(float number) {
    if (std::isnan(number)) return " NaN ";
    if (std::isinf(number)) {
        number = std::copysign(std::numeric_limits<float>::max(), number);
    }
    if (number == 0.0f) return " 0 ";

    std::string out(1, number < 0.0f ? '-' : ' ');
    const auto [digits, exponent] = roundToSevenDigits(std::fabs(number));
    const int count = static_cast<int>(digits.size());
    if (count <= exponent && exponent <= kSignificantDigits) {
        // A whole number of at most seven digits.
        out += digits;
        out.append(static_cast<std::size_t>(exponent - count), '0');
    } else if (exponent < count && count - exponent <= kSignificantDigits) {
        // A fraction with at most seven digits after the point, without a "0" before it.
        if (exponent > 0) {
            out.append(digits, 0, static_cast<std::size_t>(exponent));
            out += '.';
            out.append(digits, static_cast<std::size_t>(exponent));
        } else {
            out += '.';
            out.append(static_cast<std::size_t>(-exponent), '0');
            out += digits;
        }
    } else {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        const int power = exponent - 1;
        out += power < 0 ? "E-" : "E+";
        out += std::to_string(power < 0 ? -power : power);
    }
    out += ' ';
    return out;
}

namespace {

// True for 0 to 9.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Exponents are read with this bound on their size; anything beyond it is far outside the range
// of single precision in either direction, so the bound changes no result.
constexpr std::int64_t kExponentLimit = 1'000'000;

// The exponent that starts at the position: an E, e, D or d marker, an optional sign and
// digits. A marker counts only when digits follow it; without one the exponent is 0.
std::int64_t exponentAt(std::string_view text, std::size_t position) {
    if (position >= text.size()) return 0;
    const char marker = text[position];
    if (marker != 'E' && marker != 'e' && marker != 'D' && marker != 'd') return 0;
    std::size_t next = position + 1;
    bool negative = false;
    if (next < text.size() && (text[next] == '+' || text[next] == '-')) {
        negative = text[next] == '-';
        ++next;
    }
    std::int64_t exponent = 0;
    while (next < text.size() && isDigit(text[next])) {
        if (exponent < kExponentLimit) exponent = exponent * 10 + (text[next] - '0');
        ++next;
    }
    return negative ? -exponent : exponent;
}

}  // namespace

// A value too large for single precision reads as the largest value of its sign; one too small
// to be told from zero reads as zero, as single precision itself rounds it.
float decimalValue(std::string_view text) {
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }

    // The mantissa's digits without the point, and how many of them stand before the point.
    std::string mantissa;
    std::int64_t wholeDigits = 0;
    while (position < text.size() && isDigit(text[position])) {
        mantissa += text[position++];
        ++wholeDigits;
    }
    if (position < text.size() && text[position] == '.') {
        ++position;
        while (position < text.size() && isDigit(text[position])) mantissa += text[position++];
    }
    if (mantissa.empty()) return 0.0f;

    const std::int64_t exponent = exponentAt(text, position);

    const float signedZero = negative ? -0.0f : 0.0f;
    const std::size_t firstSignificant = mantissa.find_first_not_of('0');
    if (firstSignificant == std::string::npos) return signedZero;
    const std::size_t lastSignificant = mantissa.find_last_not_of('0');
    const std::string significant =
        mantissa.substr(firstSignificant, lastSignificant - firstSignificant + 1);

    // magnitude = 0.significant x 10^scale
    const std::int64_t scale = wholeDigits - static_cast<std::int64_t>(firstSignificant) + exponent;
    const float largest = std::numeric_limits<float>::max();
    // From 10^39 up every value is beyond the largest float (about 3.4 x 10^38); below 10^-46
    // every value is nearer to zero than to the smallest subnormal (about 1.4 x 10^-45).
    if (scale > 39) return negative ? -largest : largest;
    if (scale < -45) return signedZero;

    const std::string canonical = "0." + significant + "e" + std::to_string(scale);
    float magnitude = 0.0f;
    const auto result =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        magnitude = scale > 0 ? largest : 0.0f;
    } else if (std::isinf(magnitude)) {
        magnitude = largest;
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace plectra
