// The play command's status line: the marked note, the window over long lines, the fixed
// length that lets a carriage return redraw it, and no byte a terminal would act on.
#include "tune/play_status.h"

#include <gtest/gtest.h>

#include <string>

namespace plectra {
namespace {

PlayStatus statusOf(std::string_view music, std::size_t begin, std::size_t end) {
    PlayStatus status;
    status.music = music;
    status.noteBegin = begin;
    status.noteEnd = end;
    status.line = 2;
    status.lines = 3;
    status.playedSeconds = 1.25;
    status.totalSeconds = 65.0;
    return status;
}

TEST(PlayStatusLine, MarksTheNoteInAShortLine) {
    const std::string music = "g++e-c#+++c---ef";
    const std::string line = playStatusLine(statusOf(music, 5, 7));
    // The 16 characters of music and the two brackets fill 18 places of the field; spaces fill the
    // rest.
    EXPECT_EQ(line, "line 2/3  g++e-[c#]+++c---ef" + std::string(kStatusMusicWidth - 18, ' ') +
                        "  0:01.2 / 1:05.0");
}

TEST(PlayStatusLine, ShowsAWindowAroundTheNoteOfALongLine) {
    std::string music;
    for (int i = 0; i < 30; ++i) music += "cdefgab";
    // Note 100 of 210 characters: cut at both ends, 18 characters shown before it and 19 after.
    std::string line = playStatusLine(statusOf(music, 100, 101));
    EXPECT_NE(line.find(".." + music.substr(82, 18) + "[" + music.substr(100, 1) + "]" +
                        music.substr(101, 19) + ".."),
              std::string::npos)
        << line;
    // The first note: nothing cut before it.
    line = playStatusLine(statusOf(music, 0, 1));
    // The field starts at 10, after the line numbers. The bracketed note takes 3 places and the
    // one ".." takes 2, which leaves the width less 5 for other music.
    EXPECT_EQ(line.substr(10, kStatusMusicWidth),
              "[c]" + music.substr(1, kStatusMusicWidth - 5) + "..");
    // The last note: nothing cut after it.
    line = playStatusLine(statusOf(music, music.size() - 1, music.size()));
    EXPECT_EQ(line.substr(10, kStatusMusicWidth),
              ".." +
                  music.substr(music.size() - 1 - (kStatusMusicWidth - 5), kStatusMusicWidth - 5) +
                  "[b]");
}

TEST(PlayStatusLine, KeepsOneLengthForEveryNoteOfEveryLine) {
    std::string expectedLength;
    for (std::size_t size = 0; size <= 300; size += 7) {
        const std::string music(size, 'a');
        // Written as begin + 1 <= size because size - 1 would wrap round to a huge number for the
        // empty music of the first pass.
        for (std::size_t begin = 0; begin + 1 <= size; ++begin) {
            for (std::size_t width : {1u, 2u, 4u}) {
                // Near the end of the music a wider note is cut short: with size 7, begin 6 and
                // width 4 it ends at 7.
                const std::size_t end = std::min(size, begin + width);
                const std::string line = playStatusLine(statusOf(music, begin, end));
                // Stops at the first mismatch instead of reporting thousands of combinations.
                ASSERT_EQ(line.size(), 10 + kStatusMusicWidth + 17)
                    << size << " " << begin << " " << width << ": " << line;
                ASSERT_NE(line.find("[" + music.substr(begin, end - begin) + "]"),
                          std::string::npos)
                    << line;
            }
        }
    }
}

TEST(PlayStatusLine, OutOfRangeNotePositionsAreHeldToTheMusic) {
    // Both positions lie past the 3 characters, so they are held to 3 and the brackets close empty
    // behind the music.
    const std::string line = playStatusLine(statusOf("cde", 7, 9));
    EXPECT_EQ(line.size(), 10 + kStatusMusicWidth + 17);
    EXPECT_NE(line.find("cde[]"), std::string::npos) << line;
}

TEST(PlayStatusLine, ShowsNoByteATerminalWouldActOn) {
    // The 0xff is added as a char of its own because a hex escape takes in every hex digit after
    // it, and "\xffe" would swallow the e.
    const std::string music = std::string("c\x1b[2J\rd\x07\x9b") + char(0xff) + "e\x7f";
    const std::string line = playStatusLine(statusOf(music, 0, 1));
    for (char c : line) {
        const auto code = static_cast<unsigned char>(c);
        EXPECT_TRUE(code >= 0x20 && code <= 0x7e) << "byte " << int(code) << " in " << line;
    }
    // Each such byte becomes one "?", so the characters after it keep their places.
    EXPECT_NE(line.find("[c]?[2J?d???e?"), std::string::npos) << line;
}

TEST(PlayStatusLine, LineNumbersArePaddedToTheCount) {
    PlayStatus status = statusOf("cde", 0, 1);
    status.line = 7;
    status.lines = 120;
    // The 7 is padded to the three digits of 120, so the length stays the same as the line number
    // grows.
    EXPECT_EQ(playStatusLine(status).substr(0, 14), "line   7/120  ");
}

TEST(MinutesAndSeconds, ShowsMinutesSecondsAndTenths) {
    // Tenths are cut, not rounded: 59.99 stays 0:59.9 and never shows as sixty seconds. Negative
    // times show as zero, and minutes run on past 59 without hours.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0:00.0"},  {0.05499, "0:00.0"}, {1.25, "0:01.2"}, {59.99, "0:59.9"},
        {60.0, "1:00.0"}, {754.3, "12:34.3"},  {-3.0, "0:00.0"}, {7200.0, "120:00.0"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(minutesAndSeconds(seconds), text) << seconds;
}

}  // namespace
}  // namespace plectra
