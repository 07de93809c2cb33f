// wav: the file as a reader of the RIFF format sees it; every note on its tick and at ZZT's
// pitch, for every position of the guitar as the editor writes it; rests silent; the lines
// queued as ZZT queues them; the options and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "sound_test_support.h"
#include "testing/scripted_terminal.h"
#include "tune/tune_commands.h"
#include "tune/tune_state.h"
#include "zzt_test_support.h"

namespace plectra {
namespace {

using soundtest::readWav;
using soundtest::TestSoundSystem;
using soundtest::Wav;
using zzttest::runZzt;

constexpr std::int16_t kHigh = 8192;

// The sample at which ZZT's tick starts: ticks x rate x 65,536 / 1,193,182, rounded.
std::int64_t tickStart(std::int64_t ticks, int rate) {
    return std::llround(static_cast<long double>(ticks) * rate * 65536.0L / 1193182.0L);
}

// The pitch the PC speaker gives ZZT's note of this octave (1 to 6) and semitone (0 to 11).
double zztPitch(int octave, int semitone) {
    const auto frequency = static_cast<long long>(
        std::trunc(32.0L * std::pow(2.0L, octave) * std::pow(2.0L, semitone / 12.0L)));
    return 1193182.0 / static_cast<double>(1193182 / frequency);
}

// The pitch of samples [begin, end): whole periods between the first and last rising crossing.
double measuredPitch(const std::vector<std::int16_t>& samples, std::int64_t begin, std::int64_t end,
                     int rate) {
    std::int64_t first = -1;
    std::int64_t last = -1;
    int crossings = 0;
    for (std::int64_t at = begin + 1; at < end; ++at) {
        if (samples[static_cast<std::size_t>(at)] > 0 &&
            samples[static_cast<std::size_t>(at - 1)] <= 0) {
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

class WavCommandTest : public ::testing::Test {
  protected:
    // Runs wav into OUT.WAV and reads the file back.
    std::optional<Wav> wavOf(std::vector<std::string> args) {
        args.insert(args.begin(), "wav");
        args.push_back("-o");
        args.push_back("OUT.WAV");
        last = runZzt(files, args, "", &sound);
        EXPECT_EQ(last.status, 0) << last.err;
        return readWav(files.contents("OUT.WAV"));
    }

    testing::MemoryFileSystem files;
    TestSoundSystem sound;
    zzttest::Run last;
};

// The code text of one tab line played fret by fret from 0 to 20, put in by the editor's own
// note command.
std::string codeTextOfString(int line) {
    testing::ScriptedTerminal terminal;
    Console console(terminal);
    TuneState tune;
    resetTune(tune);
    tune.currentLine = static_cast<float>(line);
    for (int fret = 0; fret <= 20; ++fret) {
        terminal.type(std::to_string(fret) + "\r");
        putNote(tune, console);
    }
    return tune.codeText;
}

// The MIDI pitch of a tab position in standard tuning: line 1 (A) is E4 ... line 6 (F) is E2.
int tabPitch(int line, int fret) {
    constexpr int kOpenStrings[] = {64, 59, 55, 50, 45, 40};
    return kOpenStrings[line - 1] + fret;
}

TEST_F(WavCommandTest, EveryGuitarPositionSoundsOnItsTickAtZztsPitch) {
    double worst = 0.0;
    int positions = 0;
    for (int line = 1; line <= 6; ++line) {
        const std::string code = codeTextOfString(line);
        const auto wav = wavOf({"--text", code});
        ASSERT_TRUE(wav.has_value()) << code;
        EXPECT_EQ(wav->format, 1);
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->bits, 16);
        EXPECT_EQ(wav->rate, 44100);
        ASSERT_EQ(static_cast<std::int64_t>(wav->samples.size()), tickStart(21, 44100)) << code;
        for (int fret = 0; fret <= 20; ++fret) {
            // The code text starts at ZZT's octave 3 for the low E string's octave (C2 to B2),
            // so the pitch's octave counted from C-1 is ZZT's; ZZT plays nothing above 6.
            const int pitch = tabPitch(line, fret);
            const int octave = std::min(pitch / 12, 6);
            const double expected = zztPitch(octave, pitch % 12);
            const std::int64_t begin = tickStart(fret, 44100);
            const std::int64_t end = tickStart(fret + 1, 44100);
            // The wave starts high out of silence; later notes take it over where it stands.
            if (fret == 0) {
                EXPECT_EQ(wav->samples[0], kHigh) << "line " << line;
            }
            for (std::int64_t at = begin; at < end; ++at) {
                ASSERT_NE(wav->samples[static_cast<std::size_t>(at)], 0)
                    << "a gap in line " << line << " fret " << fret;
            }
            const double measured = measuredPitch(wav->samples, begin, end, 44100);
            const double error = std::abs(measured - expected) / expected;
            worst = std::max(worst, error);
            EXPECT_LT(error, 0.005) << "line " << line << " fret " << fret << ": " << measured
                                    << " Hz for " << expected << " Hz";
            ++positions;
        }
    }
    EXPECT_EQ(positions, 126);
    std::cout << "worst pitch error of the 126 positions: " << worst * 100 << " %\n";
}

// Durations, dots, triplets, rests and drums by hand: every sound starts on the sample of the
// ticks before it, every rest is silent, every note sounds throughout.
TEST_F(WavCommandTest, EachSoundStartsOnItsTickAndRestsAreSilent) {
    // A duration letter, "." and "3" set the duration of the sounds after them: "x." is a rest
    // of 8 ticks that leaves 12 in force, "s3" leaves 0.
    struct Expected {
        int ticks;
        bool rest;
    };
    const std::string music = "icxqdx.es3fxhgxtac";
    const std::vector<Expected> sounds = {{4, false},  {4, true},  {8, false}, {8, true},
                                          {12, false}, {0, false}, {0, true},  {16, false},
                                          {16, true},  {1, false}, {1, false}};
    for (int rate : {8000, 44100, 48000}) {
        const auto wav = wavOf({"--text", music, "--rate", std::to_string(rate)});
        ASSERT_TRUE(wav.has_value());
        EXPECT_EQ(wav->rate, rate);
        std::int64_t ticks = 0;
        for (std::size_t k = 0; k < sounds.size(); ++k) {
            const std::int64_t begin = tickStart(ticks, rate);
            ticks += sounds[k].ticks;
            const std::int64_t end = tickStart(ticks, rate);
            for (std::int64_t at = begin; at < end; ++at) {
                const std::int16_t sample = wav->samples[static_cast<std::size_t>(at)];
                if (sounds[k].rest) {
                    ASSERT_EQ(sample, 0) << "rest " << k << " at " << at << ", rate " << rate;
                } else {
                    ASSERT_NE(sample, 0) << "note " << k << " at " << at << ", rate " << rate;
                }
            }
            // A note out of silence: its first sample is where the silence ends, high.
            const bool afterSilence = k == 0 || (sounds[k - 1].rest && sounds[k - 1].ticks > 0);
            if (!sounds[k].rest && end > begin && afterSilence) {
                ASSERT_EQ(wav->samples[static_cast<std::size_t>(begin)], kHigh) << k;
                if (begin > 0) {
                    ASSERT_EQ(wav->samples[static_cast<std::size_t>(begin - 1)], 0) << k;
                }
            }
        }
        EXPECT_EQ(static_cast<std::int64_t>(wav->samples.size()), tickStart(ticks, rate));
    }
}

TEST_F(WavCommandTest, LengthSetsTheDurationOfEveryLine) {
    files.addFile("TUNE.TXT", "#PLAY cde\r\n#PLAY +c\r\n*\r\n");
    const auto wav = wavOf({"TUNE.TXT", "--length", "q"});
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(static_cast<std::int64_t>(wav->samples.size()), tickStart(32, 44100));
    // The last note, the c of octave 4, after three notes of 8 ticks.
    EXPECT_LT(
        std::abs(measuredPitch(wav->samples, tickStart(24, 44100), tickStart(32, 44100), 44100) /
                     zztPitch(4, 0) -
                 1.0),
        0.005);
}

TEST_F(WavCommandTest, ALineTheQueueDropsIsNotHeard) {
    files.addFile("TUNE.TXT", "#PLAY " + std::string(100, 'c') + "\r\n#PLAY " +
                                  std::string(30, 'd') + "\r\n#PLAY " + std::string(20, 'e') +
                                  "\r\n*\r\n");
    const auto wav = wavOf({"TUNE.TXT"});
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(static_cast<std::int64_t>(wav->samples.size()), tickStart(120, 44100));
    EXPECT_NE(last.err.find("line 2 is not heard"), std::string::npos) << last.err;
    EXPECT_EQ(last.err.find("line 3"), std::string::npos) << last.err;
    // The e of line 3 follows the c of line 1.
    EXPECT_LT(
        std::abs(measuredPitch(wav->samples, tickStart(100, 44100), tickStart(120, 44100), 44100) /
                     zztPitch(3, 4) -
                 1.0),
        0.005);
}

TEST_F(WavCommandTest, TheSeedDecidesTheRandomDrums) {
    const auto first = wavOf({"--text", "4589", "--seed", "7"});
    const std::string firstBytes = files.contents("OUT.WAV");
    const auto again = wavOf({"--text", "4589", "--seed", "7"});
    EXPECT_EQ(files.contents("OUT.WAV"), firstBytes);
    const auto other = wavOf({"--text", "4589", "--seed", "8"});
    ASSERT_TRUE(first && other);
    EXPECT_NE(first->samples, other->samples);
    // Without a random drum the seed changes nothing.
    const auto fixedA = wavOf({"--text", "0167c", "--seed", "1"});
    const auto fixedB = wavOf({"--text", "0167c", "--seed", "2"});
    ASSERT_TRUE(fixedA && fixedB);
    EXPECT_EQ(fixedA->samples, fixedB->samples);
}

TEST_F(WavCommandTest, WritesToStandardOutputWhenItIsNoTerminal) {
    const auto run = runZzt(files, {"wav", "--text", "cde"}, "", &sound);
    EXPECT_EQ(run.status, 0) << run.err;
    const auto wav = readWav(run.out);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(static_cast<std::int64_t>(wav->samples.size()), tickStart(3, 44100));
}

TEST_F(WavCommandTest, RefusesToWriteSoundToATerminal) {
    sound.terminal = true;
    const auto run = runZzt(files, {"wav", "--text", "cde"}, "", &sound);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("-o NAME.WAV"), std::string::npos) << run.err;
}

struct BadCase {
    std::vector<std::string> args;
    int status;
    const char* said;
};

TEST_F(WavCommandTest, BadValuesAndInputsAreRefused) {
    files.addFile("BINARY.BIN", std::string("\x00\x01\x02\xff\xfe", 5));
    files.addFile("EMPTY.TXT", "");
    const std::string longMusic = "w.......c" + std::string(126, 'c');
    const BadCase cases[] = {
        {{"--text", "c", "--rate", "7999"}, 2, "--rate"},
        {{"--text", "c", "--rate", "96001"}, 2, "--rate"},
        {{"--text", "c", "--rate", "fast"}, 2, "--rate"},
        {{"--text", "c", "--seed", "-1"}, 2, "--seed"},
        {{"--text", "c", "--seed", "4294967296"}, 2, "--seed"},
        {{"--text", "c", "--seed", ""}, 2, "--seed"},
        {{"--text", "c", "--length", "z"}, 2, "--length"},
        {{"--text", "c", "--device", "x"}, 2, "--device"},
        {{"BINARY.BIN"}, 2, "BINARY.BIN"},
        {{"EMPTY.TXT"}, 2, "EMPTY.TXT"},
        {{"NONE.TXT"}, 2, "NONE.TXT"},
        {{}, 2, "needs a file"},
        {{"--text", longMusic}, 1, "longer than ZZT can queue"},
    };
    for (const BadCase& c : cases) {
        std::vector<std::string> args = {"wav"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", "OUT.WAV"});
        const auto run = runZzt(files, args, "", &sound);
        EXPECT_EQ(run.status, c.status) << c.said << ": " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_FALSE(files.hasFile("OUT.WAV")) << c.said;
    }
}

TEST_F(WavCommandTest, AFileThatCannotBeWrittenIsStatus1) {
    files.setReadOnly("OUT.WAV");
    const auto run = runZzt(files, {"wav", "--text", "cde", "-o", "OUT.WAV"}, "", &sound);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("OUT.WAV"), std::string::npos) << run.err;
}

TEST_F(WavCommandTest, WithoutASoundSystemItSaysSo) {
    const auto run = runZzt(files, {"wav", "--text", "cde", "-o", "OUT.WAV"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.empty());
}

}  // namespace
}  // namespace plectra
