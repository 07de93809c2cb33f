// split and zzm as commands: the code export they write (CR LF, the * line, --no-end-line), -o,
// --width and --length, a tune file as input, and a ZZM file read back by a reader that keeps
// to the format's rules.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "files/tune_file.h"
#include "tune/tune_commands.h"
#include "tune/tune_state.h"
#include "zzt_test_support.h"

namespace plectra {
namespace {

using zzttest::runZzt;

class SplitCommandTest : public ::testing::Test {
  protected:
    testing::MemoryFileSystem files;
};

TEST_F(SplitCommandTest, WritesACodeExportWithItsEndLine) {
    const auto run = runZzt(files, {"split", "--width", "21", "--text", "g++e-c#+++c---ef"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "#PLAY g++e-c#+++c---e\r\n#PLAY f\r\n*\r\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(SplitCommandTest, WritesTheFileOfOutputUnderExactlyItsName) {
    files.addFile("song.txt", "#PLAY " + std::string(40, 'c') + "\r\n#PLAY d\r\n*\r\n");
    const auto run = runZzt(files, {"split", "song.txt", "-o", "split.txt", "--no-end-line"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(files.filePaths(), (std::vector<std::string>{"song.txt", "split.txt"}));
    EXPECT_EQ(files.contents("split.txt"),
              "#PLAY " + std::string(36, 'c') + "\r\n#PLAY cccc\r\n#PLAY d\r\n");
    EXPECT_EQ(files.openHandles(), 0u);
}

TEST_F(SplitCommandTest, AnOutputThatCannotBeWrittenGivesStatus1) {
    files.failOpen("OUT.TXT", OpenStatus::accessDenied);
    auto run = runZzt(files, {"split", "--text", "cde", "-o", "OUT.TXT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "plectra-zzt: OUT.TXT: cannot be written\n");
    files.diskFullAfter(5);
    run = runZzt(files, {"split", "--text", "cde", "-o", "FULL.TXT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "plectra-zzt: FULL.TXT: the disk is full\n");
}

TEST_F(SplitCommandTest, LengthPutsADurationAtTheStartOfEveryLine) {
    const auto run =
        runZzt(files, {"split", "--length", "Q", "--width", "21", "--text", "g++e-c#+++c---ef"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "#PLAY qg++e-c#+++c\r\n#PLAY qef\r\n*\r\n");
}

TEST_F(SplitCommandTest, LengthTStandsOnEveryLineThoughItIsZztsDefault) {
    const auto run =
        runZzt(files, {"split", "--length", "t", "--width", "16", "--text", "cdefgabcdefgab+c"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "#PLAY tcdefgabcd\r\n#PLAY tefgab+c\r\n*\r\n");
}

TEST_F(SplitCommandTest, ATuneFileIsSplitFromItsCodeText) {
    TuneState tune;
    resetTune(tune);
    for (int i = 0; i < 12; ++i) {
        tune.currentLine = 1;
        addNote(tune, 20);  // "++++c": one of its signs is lost to the hold
        tune.currentLine = 6;
        addNote(tune, 0);
    }
    {
        TextFiles textFiles(files);
        saveTuneFile(tune, textFiles, "HIGH.TUN");
    }
    const auto run = runZzt(files, {"split", "HIGH.TUN", "--width", "20"});
    EXPECT_EQ(run.status, 0);
    // The first line begins as the code text does, with the sign that ZZT loses (check names
    // it); the next one starts at the e that ZZT plays in its octave 3, with no sign.
    const std::size_t firstEnd = run.out.find("\r\n");
    EXPECT_EQ(run.out.substr(0, firstEnd), "#PLAY ++++c---e++++c");
    EXPECT_EQ(run.out.substr(firstEnd + 2, 12), "#PLAY e++++c");
    EXPECT_EQ(run.out.substr(run.out.size() - 3), "*\r\n");
}

TEST_F(SplitCommandTest, ANoteThatCannotStartALineOfTheWidthGivesStatus1) {
    const auto run = runZzt(files, {"split", "--width", "16", "--text", "cw............d"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "plectra-zzt: line 1, note 2: a line that starts with it needs 20 characters, more "
              "than the width 16\n");
}

// A ZZM file as its readers take it: CR LF lines; "; $KEYWORD" comments give the structure,
// other comments are passed over; the lines between "; $SONG n" and "; $SONG ENDS" are the
// song's music; only songs with a "; $SONG TITLE n" are imported.
struct ZzmRead {
    bool wellFormed = false;
    std::string title;
    std::map<int, std::string> songTitles;
    std::map<int, std::vector<std::string>> songs;
};

ZzmRead readZzm(const std::string& bytes) {
    ZzmRead read;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) return read;  // every line ends in CR LF
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    if (lines.empty() || lines.front() != "; ZZT Music File v1.0") return read;
    bool inSongs = false;
    bool ended = false;
    std::optional<int> song;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (ended) return read;  // nothing after $EOF
        if (line.rfind(";", 0) != 0) {
            if (!song) return read;  // music outside a song
            read.songs[*song].push_back(line);
            continue;
        }
        if (line.rfind("; $", 0) != 0) continue;
        const std::string keyword = line.substr(3);
        if (keyword.rfind("TITLE ", 0) == 0 && !inSongs) {
            read.title = keyword.substr(6);
        } else if (keyword == "SONGS BEGIN") {
            inSongs = true;
        } else if (keyword.rfind("SONG TITLE ", 0) == 0 && inSongs && !song) {
            const std::string rest = keyword.substr(11);
            const std::size_t blank = rest.find(' ');
            read.songTitles[std::stoi(rest.substr(0, blank))] = rest.substr(blank + 1);
        } else if (keyword == "SONG ENDS" && song) {
            song.reset();
        } else if (keyword.rfind("SONG ", 0) == 0 && inSongs && !song) {
            song = std::stoi(keyword.substr(5));
            read.songs[*song];
        } else if (keyword == "SONGS END" && inSongs && !song) {
            inSongs = false;
        } else if (keyword == "EOF" && !inSongs) {
            ended = true;
        } else {
            return read;
        }
    }
    read.wellFormed = ended;
    return read;
}

TEST_F(SplitCommandTest, AZzmFileHoldsTheTitleAndTheSplitLines) {
    const std::string music = "g++e-c#+++c---ef" + std::string(50, 'a') + "+b";
    const auto split = runZzt(files, {"split", "--length", "i", "--text", music});
    ASSERT_EQ(split.status, 0);
    const auto run = runZzt(files, {"zzm", "--title", "Plectra's tune", "--length", "i", "--text",
                                    music, "-o", "TUNE.ZZM"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const ZzmRead read = readZzm(files.contents("TUNE.ZZM"));
    ASSERT_TRUE(read.wellFormed) << files.contents("TUNE.ZZM");
    EXPECT_EQ(read.title, "Plectra's tune");
    EXPECT_EQ(read.songTitles, (std::map<int, std::string>{{1, "Plectra's tune"}}));
    ASSERT_EQ(read.songs.size(), 1u);
    std::string asCodeExport;
    for (const std::string& line : read.songs.at(1)) {
        EXPECT_LE(line.size() + 6, 42u) << line;  // the editor puts "#play " in front
        asCodeExport += "#PLAY " + line + "\r\n";
    }
    EXPECT_EQ(asCodeExport + "*\r\n", split.out);
    EXPECT_EQ(read.songs.at(1).size(), 2u);
}

}  // namespace
}  // namespace plectra
