// The seven-digit number form, and decimal numbers read from text, round trips included.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/number_text.h"

namespace plectra {
namespace {

struct TextCase {
    float number;
    const char* text;
};

TEST(NumberToTextTest, WritesTheDocumentedForms) {
    const TextCase cases[] = {
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {5.0f, " 5 "},
        {20.0f, " 20 "},
        {100.0f, " 100 "},
        {-3.0f, "-3 "},
        {1234567.0f, " 1234567 "},
        {2.5f, " 2.5 "},
        {0.5f, " .5 "},
        {-0.25f, "-.25 "},
        {0.0000001f, " .0000001 "},
        {10000000.0f, " 1E+7 "},
        {12345678.0f, " 1.234568E+7 "},
        {0.00000001f, " 1E-8 "},
        {0.01234567f, " 1.234567E-2 "},
        {3.14159265358979f, " 3.141593 "},
        {2.0f / 3.0f, " .6666667 "},
        // Whole numbers keep their zeros; seven digits is the longest whole form.
        {9999999.0f, " 9999999 "},
        {-9999999.0f, "-9999999 "},
        {1000000.0f, " 1000000 "},
        {-1.0f, "-1 "},
        // A fraction may have up to seven digits after the point, whole part included or not.
        {123.4567f, " 123.4567 "},
        {0.1234567f, " .1234567 "},
        {0.1f, " .1 "},
        {-0.0000001f, "-.0000001 "},
        // Beyond that the exponent form is used.
        {100000000.0f, " 1E+8 "},
        {-12345678.0f, "-1.234568E+7 "},
        {0.00000012f, " 1.2E-7 "},
        {1.0e-30f, " 1E-30 "},
        {1.0e30f, " 1E+30 "},
        {FLT_MAX, " 3.402823E+38 "},
        {-FLT_MAX, "-3.402823E+38 "},
        {FLT_MIN, " 1.175494E-38 "},
        {FLT_TRUE_MIN, " 1.401298E-45 "},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(numberToText(c.number), c.text) << "for " << c.number;
    }
}

TEST(NumberToTextTest, RoundsHalfUpAtTheEighthDigitWithCarries) {
    const TextCase cases[] = {
        // Exactly halfway: the magnitude goes up, even when the seventh digit is even.
        {1234566.5f, " 1234567 "},
        {1234567.5f, " 1234568 "},
        {-1234566.5f, "-1234567 "},
        {12345665.0f, " 1.234567E+7 "},
        {12345675.0f, " 1.234568E+7 "},
        {0.50000006f, " .5000001 "},
        // Just below halfway rounds down even though the ninth digit is 9.
        {999999.9375f, " 999999.9 "},
        {99999.9921875f, " 99999.99 "},
        {0.99999994f, " .9999999 "},
        // Carries through every digit make a new leading digit and may change the form.
        {9999999.5f, " 1E+7 "},
        {0.01f, " .01 "},
        {-0.01f, "-.01 "},
        {0.0001f, " .0001 "},
        {0.00001f, " .00001 "},
        {1.0e-8f, " 1E-8 "},
        {1.0e-12f, " 1E-12 "},
        {99999997952.0f, " 1E+11 "},
        {999999936.0f, " 9.999999E+8 "},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(numberToText(c.number), c.text) << "for " << c.number;
    }
}

TEST(NumberToTextTest, NonFiniteValuesNeverFail) {
    EXPECT_EQ(numberToText(INFINITY), " 3.402823E+38 ");
    EXPECT_EQ(numberToText(-INFINITY), "-3.402823E+38 ");
    EXPECT_EQ(numberToText(NAN), " NaN ");
}

// An unsigned decimal big number in base 10^9 limbs, least significant first; enough to hold
// the exact value of any single-precision number as an integer times a power of ten.
class BigDecimal {
  public:
    explicit BigDecimal(std::uint32_t value) {
        limbs_.push_back(value % kBase);
        if (value >= kBase) limbs_.push_back(value / kBase);
    }
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }
    std::string text() const {
        std::string out = std::to_string(limbs_.back());
        for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string part = std::to_string(limbs_[i]);
            out += std::string(9 - part.size(), '0') + part;
        }
        return out;
    }

  private:
    static constexpr std::uint32_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

// The expected text, worked out from the bits: the float is m x 2^e exactly, which is the
// integer m x 2^e, or (for e < 0) the integer m x 5^-e times 10^e. That integer's decimal digits
// are rounded to seven, giving K x 10^p with K free of trailing zeros.
std::string referenceText(float number) {
    const auto bits = std::bit_cast<std::uint32_t>(number);
    const bool negative = (bits >> 31) != 0;
    const int exponentField = static_cast<int>((bits >> 23) & 0xFF);
    std::uint32_t mantissa = bits & 0x7FFFFF;
    if (exponentField == 0 && mantissa == 0) return " 0 ";
    int binaryExponent = -149;
    if (exponentField != 0) {
        mantissa |= 0x800000;
        binaryExponent = exponentField - 150;
    }

    BigDecimal exact(mantissa);
    long long power = 0;  // value = exact x 10^power
    for (int i = 0; i < std::abs(binaryExponent); ++i) exact.multiply(binaryExponent > 0 ? 2 : 5);
    if (binaryExponent < 0) power = binaryExponent;

    const std::string all = exact.text();
    long long kept = std::stoll(all.substr(0, 7));
    if (all.size() > 7) {
        if (all[7] >= '5') ++kept;
        power += static_cast<long long>(all.size()) - 7;
    }
    while (kept % 10 == 0) {
        kept /= 10;
        ++power;
    }
    const std::string k = std::to_string(kept);
    const long long s = static_cast<long long>(k.size());

    std::string body;
    if (power >= 0 && s + power <= 7) {
        body = k + std::string(static_cast<std::size_t>(power), '0');
    } else if (power < 0 && -power <= 7) {
        const auto after = static_cast<std::size_t>(-power);
        std::string padded = k;
        if (padded.size() < after + 1) padded.insert(0, after + 1 - padded.size(), '0');
        padded.insert(padded.size() - after, ".");
        if (padded.rfind("0.", 0) == 0) padded.erase(0, 1);
        body = padded;
    } else {
        const long long shown = s + power - 1;
        body = k.substr(0, 1) + (s > 1 ? "." + k.substr(1) : "") + (shown < 0 ? "E-" : "E+") +
               std::to_string(std::llabs(shown));
    }
    return (negative ? "-" : " ") + body + " ";
}

float fromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

TEST(NumberToTextTest, ReferenceAgreesWithTheDocumentedForms) {
    // The reference must itself be right before the sweep can trust it.
    EXPECT_EQ(referenceText(12345678.0f), " 1.234568E+7 ");
    EXPECT_EQ(referenceText(0.0000001f), " .0000001 ");
    EXPECT_EQ(referenceText(-0.25f), "-.25 ");
    EXPECT_EQ(referenceText(2.5f), " 2.5 ");
    EXPECT_EQ(referenceText(0.01234567f), " 1.234567E-2 ");
    EXPECT_EQ(referenceText(9999999.5f), " 1E+7 ");
    EXPECT_EQ(referenceText(1234566.5f), " 1234567 ");
}

TEST(NumberToTextTest, MatchesExactDecimalReferenceOverManyValues) {
    std::vector<float> values;
    std::mt19937 random(20240611u);
    while (values.size() < 200'000) {
        const float f = fromBits(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) values.push_back(f);
    }
    // Subnormals and the smallest normals, which the random bits seldom hit.
    for (std::uint32_t bits = 1; bits < 0x01000000u; bits += 4099) {
        values.push_back(fromBits(bits));
    }
    for (int i = 0; i <= 20'000; ++i) values.push_back(static_cast<float>(i));
    std::uniform_int_distribution<std::int64_t> whole(-(std::int64_t{1} << 34),
                                                      std::int64_t{1} << 34);
    for (int i = 0; i < 20'000; ++i) values.push_back(static_cast<float>(whole(random)));
    // Whole numbers with eight digits, where a fifth digit decides the rounding.
    for (std::int64_t i = 10'000'000; i < 16'777'216; i += 997) {
        values.push_back(static_cast<float>(i));
    }
    for (int decade = -45; decade <= 38; ++decade) {
        const float power = std::strtof(("1e" + std::to_string(decade)).c_str(), nullptr);
        const auto bits = std::bit_cast<std::uint32_t>(power);
        for (int step = -8; step <= 8; ++step) {
            const float near = fromBits(static_cast<std::uint32_t>(static_cast<int>(bits) + step));
            if (std::isfinite(near)) {
                values.push_back(near);
                values.push_back(-near);
            }
        }
    }

    int failures = 0;
    for (const float value : values) {
        const std::string expected = referenceText(value);
        const std::string actual = numberToText(value);
        if (actual != expected) {
            ++failures;
            if (failures <= 10) {
                ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value)
                              << std::dec << ": got \"" << actual << "\", expected \"" << expected
                              << "\"";
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << values.size() << " values";
}

struct ValueCase {
    const char* text;
    float value;
};

TEST(DecimalValueTest, ReadsTheLongestLeadingNumber) {
    const ValueCase cases[] = {
        {"", 0.0f},        {"abc", 0.0f},
        {"-", 0.0f},       {"+", 0.0f},
        {".", 0.0f},       {"-.", 0.0f},
        {"e5", 0.0f},      {" 5", 0.0f},  // callers skip what comes before the number
        {"5", 5.0f},       {"+5", 5.0f},
        {"-5", -5.0f},     {"12abc", 12.0f},
        {"5,7", 5.0f},     {"5 7", 5.0f},
        {".5", 0.5f},      {"-.5", -0.5f},
        {"5.", 5.0f},      {"007", 7.0f},
        {"1.2.3", 1.2f},   {"1..5", 1.0f},
        {"1.5E1", 15.0f},  {"1.5e1", 15.0f},
        {"1.5D1", 15.0f},  {"1.5d1", 15.0f},
        {"1.5E+1", 15.0f}, {"15E-1", 1.5f},
        {"15d-1x", 1.5f},  {"1e", 1.0f},
        {"1E+", 1.0f},     {"1d-", 1.0f},
        {"1Ex", 1.0f},     {"1E 2", 1.0f},
        {".5E1", 5.0f},    {"0E999999999999999999", 0.0f},
        {" 5 ", 0.0f},     {"2.5 ", 2.5f},
        {"0.1", 0.1f},     {"3.141593", 3.141593f},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(decimalValue(c.text), c.value) << "for \"" << c.text << "\"";
    }
}

TEST(DecimalValueTest, NegativeZeroKeepsItsSign) {
    EXPECT_TRUE(std::signbit(decimalValue("-0")));
    EXPECT_TRUE(std::signbit(decimalValue("-0.000")));
    EXPECT_FALSE(std::signbit(decimalValue("0")));
}

TEST(DecimalValueTest, RoundsCorrectlyToSinglePrecision) {
    const float one = 1.0f;
    const float aboveOne = std::nextafter(one, 2.0f);
    const ValueCase cases[] = {
        // 1 + 2^-24, exactly halfway between 1 and the next float: ties go to even.
        {"1.000000059604644775390625", one},
        // A hair above halfway goes up, though the text rounds to that halfway value in double.
        {"1.0000000596046447753906251", aboveOne},
        {"1.00000005960464477539062500000000000000000000000000000000000000000000001", aboveOne},
        {"0.99999997", 0.99999994f},
        {"16777217", 16777216.0f},
        {"16777219", 16777220.0f},
        {"1e-45", FLT_TRUE_MIN},
        {"1.17549435e-38", FLT_MIN},
        {"3.4028234e38", FLT_MAX},
        {"340282346638528859811704183484516925440", FLT_MAX},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(decimalValue(c.text), c.value) << "for \"" << c.text << "\"";
    }
}

TEST(DecimalValueTest, ClampsBeyondTheSinglePrecisionRange) {
    const ValueCase cases[] = {
        {"3.4028236e38", FLT_MAX},
        {"1e39", FLT_MAX},
        {"-1e39", -FLT_MAX},
        {"1D400", FLT_MAX},
        {"1e99999999999999999999999", FLT_MAX},
        {"-0.0001e99999999999999", -FLT_MAX},
        {"1e-46", 0.0f},
        {"7e-46", 0.0f},
        {"1e-99999999999999999999", 0.0f},
        {"123456789e-99999", 0.0f},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(decimalValue(c.text), c.value) << "for \"" << c.text << "\"";
    }
    // Leading zeros count towards the scale, not towards the range check.
    EXPECT_EQ(decimalValue("0." + std::string(99, '0') + "1e100"), 1.0f);
    EXPECT_EQ(decimalValue("1" + std::string(100, '0') + "e-100"), 1.0f);
}

TEST(DecimalValueTest, ReadsBackEveryWrittenNumber) {
    std::mt19937 random(77u);
    int failures = 0;
    for (int i = 0; i < 50'000; ++i) {
        const float value = fromBits(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) continue;
        const std::string text = numberToText(value);
        const float expected = std::strtof(text.c_str(), nullptr);
        const float actual = decimalValue(text.substr(text[0] == '-' ? 0 : 1));
        if (actual != expected && ++failures <= 10) {
            ADD_FAILURE() << "\"" << text << "\": got " << actual << ", expected " << expected;
        }
    }
    EXPECT_EQ(failures, 0);
    // Whole numbers of up to seven digits come back exactly.
    for (int i = -9'999'999; i <= 9'999'999; i += 101) {
        const std::string text = numberToText(static_cast<float>(i));
        ASSERT_EQ(decimalValue(text.substr(text[0] == '-' ? 0 : 1)), static_cast<float>(i)) << text;
    }
}

// Random numbers in every spelling the reader accepts, followed by text that cannot continue
// them, against the C library's correctly rounded reading of the same number.
TEST(DecimalValueTest, MatchesTheCLibraryOnRandomSpellings) {
    std::mt19937 random(4242u);
    auto pick = [&random](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    auto digits = [&](int most) {
        std::string out;
        const int count = pick(most + 1);
        for (int i = 0; i < count; ++i) out += static_cast<char>('0' + pick(10));
        return out;
    };
    const char* const tails[] = {"", "x", ",7", " 5", "e", "D-", "E+x", "abc", ".", "-3"};
    const char markers[] = {'E', 'e', 'D', 'd'};
    int failures = 0;
    for (int i = 0; i < 50'000; ++i) {
        std::string number;
        if (pick(3) == 0) number += pick(2) == 0 ? '-' : '+';
        const std::string whole = digits(20);
        const std::string fraction = digits(20);
        number += whole;
        const bool point = pick(2) == 0;
        if (point) number += "." + fraction;
        if (whole.empty() && (!point || fraction.empty())) number += "0";
        std::string forC = number;
        if (pick(2) == 0) {
            std::string exponent;
            if (pick(2) == 0) exponent += pick(2) == 0 ? '-' : '+';
            exponent += std::to_string(pick(100));
            number += markers[pick(4)] + exponent;
            forC += "e" + exponent;
        }
        // No tail changes the value: a second point or sign ends the number, and so does an
        // exponent marker without digits after it.
        const std::string tail = tails[pick(10)];

        float expected = std::strtof(forC.c_str(), nullptr);
        if (std::isinf(expected)) expected = std::copysign(FLT_MAX, expected);
        const float actual = decimalValue(number + tail);
        if (actual != expected && ++failures <= 10) {
            ADD_FAILURE() << "\"" << number + tail << "\": got " << actual << ", expected "
                          << expected;
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace plectra
