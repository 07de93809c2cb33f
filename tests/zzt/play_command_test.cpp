// play: the device gets exactly the samples of the WAV file, at the rate and on the device asked
// for; the status line on a terminal; Ctrl-C; no device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound_test_support.h"
#include "zzt_test_support.h"

namespace plectra {
namespace {

using soundtest::readWav;
using soundtest::TestSoundSystem;
using zzttest::runZzt;

class PlayCommandTest : public ::testing::Test {
  protected:
    zzttest::Run play(std::vector<std::string> args) {
        args.insert(args.begin(), "play");
        return runZzt(files, args, "", &sound);
    }

    // The samples of the same music from wav.
    std::vector<std::int16_t> wavSamples(std::vector<std::string> args) {
        args.insert(args.begin(), "wav");
        TestSoundSystem writer;
        const auto run = runZzt(files, args, "", &writer);
        EXPECT_EQ(run.status, 0) << run.err;
        const auto wav = readWav(run.out);
        EXPECT_TRUE(wav.has_value());
        return wav ? wav->samples : std::vector<std::int16_t>{};
    }

    testing::MemoryFileSystem files;
    TestSoundSystem sound;
};

TEST_F(PlayCommandTest, TheDeviceGetsTheSamplesOfTheWavFile) {
    files.addFile("TUNE.TXT", "#PLAY g++e-c#+++c---ef\r\n#PLAY q0x45i8.9\r\n*\r\n");
    const std::vector<std::string> args = {"TUNE.TXT", "--seed", "99", "--rate", "22050"};
    const auto run = play(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sound.log.device, "default");
    EXPECT_EQ(sound.log.rate, 22050);
    EXPECT_TRUE(sound.log.finished);
    EXPECT_FALSE(sound.log.stopped);
    const std::vector<std::int16_t> expected = wavSamples(args);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(sound.log.samples, expected);
}

TEST_F(PlayCommandTest, DeviceNamesTheDevice) {
    const auto run = play({"--text", "cde", "--device", "plughw:1,0"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sound.log.device, "plughw:1,0");
}

TEST_F(PlayCommandTest, NoSoundDeviceIsOneLineAndStatus1) {
    sound.noDevice = true;
    const auto run = play({"--text", "cde", "--device", "bad\x1b[2Jname"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "plectra-zzt: no sound device \"bad?[2Jname\": no such device\n");
    EXPECT_TRUE(run.out.empty());
}

TEST_F(PlayCommandTest, BadInputComesBeforeTheDevice) {
    files.addFile("EMPTY.TXT", "");
    const auto run = play({"EMPTY.TXT"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(sound.log.device.empty());
}

TEST_F(PlayCommandTest, CtrlCStopsAtOnceWithTheSoundOff) {
    // Ten seconds of music; the stop comes at the fifth look, after four pieces.
    sound.stopOnLook = 4;
    const auto run = play({"--text", "w" + std::string(6, 'c'), "--rate", "8000"});
    EXPECT_EQ(run.status, 130);
    EXPECT_TRUE(sound.log.stopped);
    EXPECT_FALSE(sound.log.finished);
    EXPECT_EQ(sound.log.samples.size(), 4u * 80u);
    EXPECT_NE(run.err.find("stopped"), std::string::npos) << run.err;
}

// The status lines written, each one what followed a carriage return.
std::vector<std::string> statusLines(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while ((at = out.find('\r', at)) != std::string::npos) {
        const std::size_t next = out.find_first_of("\r\n", at + 1);
        lines.push_back(out.substr(at + 1, next - at - 1));
        at = next == std::string::npos ? out.size() : next;
    }
    return lines;
}

TEST_F(PlayCommandTest, OnATerminalTheStatusLineFollowsTheNotes) {
    sound.terminal = true;
    files.addFile("TUNE.TXT", "#PLAY hcd\r\n#PLAY he\r\n*\r\n");
    const auto run = play({"TUNE.TXT", "--rate", "8000"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = statusLines(run.out);
    ASSERT_FALSE(lines.empty()) << run.out;
    // Every note is shown in its turn, in order, with its line.
    const std::vector<std::string> marks = {"line 1/2  h[c]d", "line 1/2  hc[d]", "line 2/2  h[e]"};
    std::size_t seen = 0;
    for (const std::string& line : lines) {
        if (seen < marks.size() && line.rfind(marks[seen], 0) == 0) ++seen;
    }
    EXPECT_EQ(seen, marks.size()) << run.out;
    // The total is 48 ticks: 2.6 seconds; the last line shows all of it played.
    EXPECT_NE(lines.back().find("0:02.6 / 0:02.6"), std::string::npos) << lines.back();
    EXPECT_NE(lines.front().find("0:00.0 / 0:02.6"), std::string::npos) << lines.front();
    // A line is written again only when it changes, and the display ends with a new line.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i], lines[i - 1]);
    EXPECT_EQ(run.out.back(), '\n');
}

TEST_F(PlayCommandTest, TheStatusLineShowsNoControlByteOfTheMusic) {
    sound.terminal = true;
    const auto run = play({"--text",
                           "c\x1b]0;title\x07"
                           "d\x9b"
                           "2Je"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (char c : run.out) {
        const auto code = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\r' || c == '\n' || (code >= 0x20 && code <= 0x7e))
            << "byte " << int(code);
    }
}

TEST_F(PlayCommandTest, AwayFromATerminalNothingIsShown) {
    const auto run = play({"--text", "cdefg"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

}  // namespace
}  // namespace plectra
