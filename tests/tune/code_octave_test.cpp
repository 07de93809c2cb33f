// The octave ZZT reaches with a code text.
#include "tune/code_octave.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tune_test_support.h"

namespace plectra {
namespace {

TEST(CodeOctaveTest, CountsSignsWithZztsHolds) {
    struct Case {
        const char* code;
        int octave;
    };
    const Case cases[] = {
        {"", 0},           {"g", 0},
        {"g++e", 2},       {"g++e-c#", 1},
        {"g++++c", 3},  // ZZT stops at its octave 6
        {"g++++c---e", 0}, {"+++++++-", 2},
        {"--------", -2},  // and at its octave 1
        {"--++c", 0},      // holding at 1 is not holding at 3
        {"---+", -1},      {"g++e-c#+++c----e", -1},
        {"c#d!x3.t+q", 1},  // only the signs move the octave
    };
    for (const Case& c : cases) EXPECT_EQ(reachedOctave(c.code), c.octave) << c.code;
}

TEST(CodeOctaveTest, SignsBetweenOctavesAndTheOctaveCountedOnAfterANote) {
    struct Signs {
        int from;
        int to;
        const char* signs;
    };
    const Signs signs[] = {{0, 0, ""},      {0, 4, "++++"}, {4, 0, "----"},
                           {3, -1, "----"}, {-1, 2, "+++"}, {2, 1, "-"}};
    for (const Signs& c : signs) EXPECT_EQ(octaveSigns(c.from, c.to), c.signs) << c.from << c.to;
    // ZZT's octaves 1 to 6 are the octave numbers -2 to 3.
    const std::pair<int, int> after[] = {{0, 0},   {3, 3},   {4, 3},  {5, 3},
                                         {-1, -1}, {-2, -2}, {-3, -2}};
    for (const auto& [note, counted] : after) EXPECT_EQ(octaveAfterNote(note), counted) << note;
}

TEST(CodeOctaveTest, AgreesWithTheZztPlayerOnRandomTexts) {
    std::mt19937 random(7);
    const std::string alphabet = "++++----cde#x.3";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 60);
    for (int run = 0; run < 2000; ++run) {
        std::string code;
        for (int i = length(random); i > 0; --i) code += alphabet[pick(random)];
        ASSERT_EQ(reachedOctave(code), tunetest::playLikeZzt(code).octave - 3) << code;
    }
}

}  // namespace
}  // namespace plectra
