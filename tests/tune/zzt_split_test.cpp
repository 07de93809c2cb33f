// The splitter: ZZT plays the split lines exactly as the long line (each line read from octave 3
// and duration 1, the hold, 127 sounds a line), no line is longer than the width. Code texts
// come from the editor's own note entry on random tab positions, many of them on line A at
// fret 20, and from hand edits with durations, rests, drums and signs beyond the hold.
#include "tune/zzt_split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tune/zzt_parse.h"
#include "tune_test_support.h"
#include "zzt_reference.h"

namespace plectra {
namespace {

using tunetest::TuneTest;

constexpr std::size_t kPlayLength = 6;  // "#PLAY "

// The sounds ZZT plays of the lines, one after another, each line on its own.
std::vector<ZztSound> soundsOfLines(const std::vector<std::string>& lines) {
    std::vector<ZztSound> all;
    for (const std::string& line : lines) {
        const std::vector<ZztSound> sounds = zztreference::sounds(line, true);
        all.insert(all.end(), sounds.begin(), sounds.end());
    }
    return all;
}

// Splits at the width (the whole line) and checks the result against the sounds of the long
// line.
void expectSameMusic(const std::string& music, std::size_t width,
                     const std::vector<ZztSound>& longLine) {
    const ZztSplit split = splitZztMusic(music, width - kPlayLength);
    ASSERT_EQ(split.unfitSound, 0u) << "width " << width << ": " << music;
    for (const std::string& line : split.lines) {
        ASSERT_LE(line.size() + kPlayLength, width) << line;
    }
    ASSERT_EQ(soundsOfLines(split.lines), longLine) << "width " << width << ": " << music;
}

void expectSameMusic(const std::string& music, std::size_t width) {
    expectSameMusic(music, width, zztreference::sounds(music, false));
}

class ZztSplitTest : public TuneTest {
  protected:
    // The note at the tab position through the editor's own X.
    void put(int line, int fret) {
        const bool atLimit = tune.nextColumn == static_cast<float>(kTabColumns);
        enterNote(line, fret, atLimit ? "ab" : "");
    }

    // A code text of random notes, line A fret 20 one time in six.
    std::string randomTune() {
        resetTune(tune);  // New without its progress screen
        const int notes = pick(1, 36);
        for (int i = 0; i < notes; ++i) {
            if (pick(0, 5) == 0) {
                put(1, 20);
            } else {
                put(pick(1, 6), pick(0, 20));
            }
        }
        return tune.codeText;
    }

    // The code text edited by hand: durations, rests, drums, runs of signs beyond the hold and
    // characters ZZT skips put in at random places, and now and then the whole repeated into a
    // line of more than 127 sounds.
    std::string handEdited(std::string music) {
        const std::vector<std::string> pieces = {"q", "h.", "i3", "s", "w", "t",    "q..",
                                                 "x", "x",  "1",  "9", "0", "++++", "-----",
                                                 " ", "z",  ".",  "3", "!"};
        const int edits = pick(1, 8);
        for (int i = 0; i < edits; ++i) {
            const auto at = static_cast<std::size_t>(pick(0, static_cast<int>(music.size())));
            music.insert(
                at, pieces[static_cast<std::size_t>(pick(0, static_cast<int>(pieces.size()) - 1))]);
        }
        if (pick(0, 3) == 0) {
            const std::string once = music;
            const int times = pick(2, 12);
            for (int i = 1; i < times; ++i) music += once;
        }
        return music;
    }

    int pick(int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(random);
    }

    std::mt19937 random{20261223};
};

TEST_F(ZztSplitTest, TheNoteAfterLineAFret20KeepsItsOctaveOnTheNextLine) {
    // F3 A0 E4 A20 F0 F1.
    put(6, 3);
    put(1, 0);
    put(5, 4);
    put(1, 20);
    put(6, 0);
    put(6, 1);
    ASSERT_EQ(tune.codeText, "g++e-c#+++c---ef");
    // A width that cuts after "---e".
    const ZztSplit split = splitZztMusic(tune.codeText, 21 - kPlayLength);
    ASSERT_EQ(split.lines, (std::vector<std::string>{"g++e-c#+++c---e", "f"}));
    EXPECT_EQ(soundsOfLines(split.lines), zztreference::sounds(tune.codeText, false));
    // Counting the signs before the cut, as a hand rule would, starts the line with "+f": an
    // octave higher than the f of the long line.
    EXPECT_NE(zztreference::sounds("+f", true).front(),
              zztreference::sounds(tune.codeText, false).back());
    for (std::size_t width = 16; width <= 80; ++width) expectSameMusic(tune.codeText, width);
}

TEST_F(ZztSplitTest, SplitLinesPlayAsTheLongLineAtEveryWidth) {
    std::vector<std::size_t> widths;
    for (std::size_t width = 16; width <= 80; ++width) widths.push_back(width);
    widths.push_back(254);
    std::size_t over127 = 0;
    std::size_t withLineA20 = 0;
    for (int text = 0; text < 2000; ++text) {
        std::string music = randomTune();
        if (music.find("+++c") != std::string::npos) ++withLineA20;
        if (text % 5 >= 3) music = handEdited(music);
        const std::vector<ZztSound> longLine = zztreference::sounds(music, false);
        if (longLine.size() > 127) ++over127;
        for (std::size_t width : widths) {
            ASSERT_NO_FATAL_FAILURE(expectSameMusic(music, width, longLine)) << "text " << text;
        }
    }
    // The texts hold what the test is for.
    EXPECT_GT(withLineA20, 500u);
    EXPECT_GT(over127, 40u);
}

TEST(ZztSplitUnitTest, EachLineStartsWhereZztWasAtTheCut) {
    struct Case {
        std::string music;
        std::size_t musicWidth;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", 10, {}},
        {"+-", 10, {}},  // no sound, nothing to play
        {"cdefg", 10, {"cdefg"}},
        {"cdefg", 2, {"cd", "ef", "g"}},
        {"++c+d", 4, {"++c", "+++d"}},
        {"++++c-d", 4, {"+++c", "++d"}},  // the lost sign is not counted
        {"q.c#d", 4, {"q.c#", "q.d"}},
        {"h3cd", 3, {"h3c", "h3d"}},
        {"c z? d", 1, {"c", "d"}},  // skipped characters are left out
        {"cd+++", 10, {"cd"}},      // signs after the last sound change nothing heard
        {"-cq.d", 4, {"-c", "-q.d"}},
        {"t3cd", 3, {"t3c", "t3d"}},  // duration 0
        {"+++q..c+d", 7, {"+++q..c", "+++q..d"}},
        {"qcicqc", 4, {"qcic", "qc"}},
    };
    for (const Case& c : cases) {
        const ZztSplit split = splitZztMusic(c.music, c.musicWidth);
        EXPECT_EQ(split.lines, c.lines) << c.music;
        EXPECT_EQ(split.unfitSound, 0u);
    }
}

TEST(ZztSplitUnitTest, TheFirstLineBeginsAsTheLongLineDoesWhenThatFits) {
    struct Case {
        std::string music;
        std::size_t musicWidth;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // Line A fret 20 as the first note: the editor writes four signs, ZZT keeps three. The
        // line stays as the editor wrote it, so that the same tab typed and imported read alike.
        {"++++c---e", 10, {"++++c---e"}},
        {"++++c---e", 5, {"++++c", "e"}},
        // Too long as it stands: the first line starts as a cut line would.
        {"++++c---e", 4, {"+++c", "e"}},
        // A duration letter before the signs stays at the very start of the line.
        {"q+c+d", 10, {"q+c+d"}},
        {"q+c+d", 4, {"q+c", "++qd"}},
        // Characters ZZT skips are left out of the first line too.
        {" +c", 10, {"+c"}},
    };
    for (const Case& c : cases) {
        const ZztSplit split = splitZztMusic(c.music, c.musicWidth);
        EXPECT_EQ(split.lines, c.lines) << c.music << " at " << c.musicWidth;
        EXPECT_EQ(soundsOfLines(split.lines), zztreference::sounds(c.music, false)) << c.music;
    }
    // Every line states its duration: a first line without a letter of its own gets one.
    EXPECT_EQ(splitZztMusic("+c", 10, kZztSoundsPerLine, ZztLineDuration::always).lines,
              std::vector<std::string>{"+tc"});
    EXPECT_EQ(splitZztMusic("q+c", 10, kZztSoundsPerLine, ZztLineDuration::always).lines,
              std::vector<std::string>{"q+c"});
}

TEST(ZztSplitUnitTest, EveryLineCanStateItsDurationEvenTheDefault) {
    const std::string music = "cdefqgc";
    const ZztSplit split = splitZztMusic(music, 3, kZztSoundsPerLine, ZztLineDuration::always);
    EXPECT_EQ(split.lines, (std::vector<std::string>{"tcd", "tef", "qgc"}));
    EXPECT_EQ(soundsOfLines(split.lines), zztreference::sounds(music, false));
}

TEST(ZztSplitUnitTest, ALineHoldsAtMost127Sounds) {
    const std::string music(300, 'c');
    const ZztSplit split = splitZztMusic(music, 249);
    ASSERT_EQ(split.lines.size(), 3u);
    EXPECT_EQ(split.lines[0], std::string(127, 'c'));
    EXPECT_EQ(split.lines[1], std::string(127, 'c'));
    EXPECT_EQ(split.lines[2], std::string(46, 'c'));
}

TEST(ZztSplitUnitTest, DurationsAreRestatedInTheirShortestForm) {
    struct Case {
        int duration;
        std::string text;
    };
    const std::vector<Case> cases = {{1, "t"},    {2, "s"},   {3, "s."},  {4, "i"},   {5, "h3"},
                                     {6, "i."},   {8, "q"},   {10, "w3"}, {12, "q."}, {16, "h"},
                                     {18, "q.."}, {24, "h."}, {32, "w"},  {48, "w."}, {0, "t3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(zztDurationText(c.duration), c.text) << c.duration;
        EXPECT_EQ(parseZztMusic(c.text + "c", ZztLimits::none).sounds.front().duration, c.duration);
    }
    EXPECT_EQ(zztLineStart(3, 1), "");
    EXPECT_EQ(zztLineStart(6, 12), "+++q.");
    EXPECT_EQ(zztLineStart(1, 5), "--h3");
}

TEST(ZztSplitUnitTest, ADurationWithoutAShortFormIsRestatedAsTheLineReachedIt) {
    // w with eight dots is 819 ticks; no letter with a few changes gives it.
    const std::string music = "w........cd";
    ASSERT_EQ(zztDurationText(819), "");
    const ZztSplit split = splitZztMusic(music, 10);
    EXPECT_EQ(split.lines, (std::vector<std::string>{"w........c", "w........d"}));
    EXPECT_EQ(soundsOfLines(split.lines), zztreference::sounds(music, false));
}

TEST(ZztSplitUnitTest, ASoundThatCannotStartALineOfTheWidthIsReported) {
    const ZztSplit split = splitZztMusic("cw............d", 10);
    EXPECT_TRUE(split.lines.empty());
    EXPECT_EQ(split.unfitSound, 2u);
    EXPECT_EQ(split.charactersNeeded, 14u);
}

}  // namespace
}  // namespace plectra
