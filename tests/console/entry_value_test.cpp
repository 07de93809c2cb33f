// The values of a line-input entry: text up to a comma or in quotes, decimal and "&" numbers.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/entry_value.h"

namespace plectra {
namespace {

// Checks tables of typed entries against the value that numericValue or textValue must take from
// each. Both skip leading blanks, TABs and line feeds, and both ignore what follows the part they
// can use. An entry without a usable number gives 0, not an error. A failing row is named by its
// entry in the message.
struct NumericCase {
    std::string entry;
    float value;
};

TEST(NumericValueTest, ReadsTheNumberThatTheEntryBeginsWith) {
    // E and D both introduce an exponent, and one without digits is ignored, so "1e" is 1. A
    // number too large for a float, as in the last row, gives the largest finite one.
    const NumericCase cases[] = {
        {"", 0.0f},
        {"abc", 0.0f},
        {"-", 0.0f},
        {"12abc", 12.0f},
        {"5,7", 5.0f},
        {"1.5E1", 15.0f},
        {"1.5D1", 15.0f},
        {"1e", 1.0f},
        {".5", 0.5f},
        {"-2.5", -2.5f},
        {"20", 20.0f},
        {"21 ", 21.0f},
        {" 12", 12.0f},
        {"\t12", 12.0f},
        {"\n12", 12.0f},
        {" \t\n 7x", 7.0f},
        {"   ", 0.0f},
        {"\r12", 0.0f},  // only blanks, TABs and line feeds are skipped
        {"x12", 0.0f},
        {"1 2", 1.0f},
        {"1e39", 3.4028234663852886e38f},
    };
    for (const NumericCase& c : cases) {
        EXPECT_EQ(numericValue(c.entry), c.value) << "for \"" << c.entry << "\"";
    }
}

TEST(NumericValueTest, ReadsRadixNumbersAsSixteenBitTwosComplement) {
    // From &H8000 on, 65536 is subtracted: &HFFFF is 65535 - 65536 = -1. A value of more than 16
    // bits gives 0 and is not cut down to its low bits. A sign before the "&" also gives 0.
    const NumericCase cases[] = {
        {"&HFF", 255.0f},
        {"&hff", 255.0f},
        {"&HfF", 255.0f},
        {"&HFFFF", -1.0f},
        {"&H8000", -32768.0f},
        {"&H7FFF", 32767.0f},
        {"&H0000FFFF", -1.0f},  // leading zeros need no bits
        {"&H10000", 0.0f},      // more than 16 bits
        {"&HFFFFFFFFFFFFFFFFFFFF", 0.0f},
        {"&O17", 15.0f},
        {"&o17", 15.0f},
        {"&Q17", 15.0f},
        {"&q17", 15.0f},
        {"&O177777", -1.0f},
        {"&O200000", 0.0f},
        {"&O18", 1.0f},  // 8 is no octal digit
        {"&B101", 5.0f},
        {"&b101", 5.0f},
        {"&B1111111111111111", -1.0f},
        {"&B10000000000000000", 0.0f},
        {"&B102", 2.0f},
        {"&17", 15.0f},
        {"&0", 0.0f},
        {"&177777", -1.0f},
        {"&8", 0.0f},  // "&" directly before a digit reads octal only
        {"&", 0.0f},
        {"&H", 0.0f},
        {"&HG", 0.0f},
        {"&O", 0.0f},
        {"&B2", 0.0f},
        {"&X12", 0.0f},
        {"&H1F,5", 31.0f},
        {" &HFF", 255.0f},
        {"\t&B11", 3.0f},
        {"-&HFF", 0.0f},
    };
    for (const NumericCase& c : cases) {
        EXPECT_EQ(numericValue(c.entry), c.value) << "for \"" << c.entry << "\"";
    }
}

struct TextCase {
    std::string entry;
    std::string value;
};

TEST(TextValueTest, TakesTheQuotedTextOrTheTextUpToTheFirstComma) {
    // Inside quotes a comma is ordinary text, a missing closing quote lets the value run to the
    // end, and whatever follows the closing quote is dropped. Without quotes, trailing blanks
    // belong to the value.
    const TextCase cases[] = {
        {"", ""},
        {"x", "x"},
        {"\"a,b\"", "a,b"},
        {"  x", "x"},
        {"x  ", "x  "},
        {" y ", "y "},
        {"a,b", "a"},
        {",b", ""},
        {"a,b,c", "a"},
        {"\"abc", "abc"},
        {"\"abc\"def", "abc"},
        {"\"\"", ""},
        {"  \"a b\"  ", "a b"},
        {"\"", ""},
        {"a\"b", "a\"b"},  // a quote only counts at the start
        {"\tx", "x"},
        {"\nx", "x"},
        {" \t\n x y", "x y"},
        {"x\ty", "x\ty"},
        {"\rx", "\rx"},  // a CR is not skipped
        {"   ", ""},
        {"\t\n", ""},
        {"demo.tun", "demo.tun"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(textValue(c.entry), c.value) << "for \"" << c.entry << "\"";
    }
}

}  // namespace
}  // namespace plectra
