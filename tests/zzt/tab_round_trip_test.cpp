// The same tab typed into plectra and imported by plectra-zzt: the same code text; a tune's tab
// written by tab and imported again: the same code text; a tune file written by import --tune
// and loaded in plectra: the same screen as the tab typed.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/tab_import.h"
#include "files/tune_file.h"
#include "testing/scenario.h"
#include "tune/tune_commands.h"
#include "tune/zzt_parse.h"
#include "zzt_test_support.h"

namespace plectra {
namespace {

using testing::RunEnd;
using testing::Scenario;
using zzttest::runZzt;

struct Position {
    int line;  // 1 (e, the editor's line A) to 6 (E, its line F)
    int fret;  // 0 to 20
};

// A random tab of 1 to 30 notes over every string and fret.
std::vector<Position> randomTab(std::mt19937& random) {
    std::uniform_int_distribution<int> count(1, 30);
    std::uniform_int_distribution<int> line(1, 6);
    std::uniform_int_distribution<int> fret(0, 20);
    std::vector<Position> tab(static_cast<std::size_t>(count(random)));
    for (Position& position : tab) position = {line(random), fret(random)};
    return tab;
}

// The tab as a guitarist writes it: labels e B G D A E, each note in a column of its own after
// one to three dashes, two-digit frets with two dashes on the other strings.
std::string asciiTab(const std::vector<Position>& tab, std::mt19937& random) {
    const char* labels[] = {"e|", "B|", "G|", "D|", "A|", "E|"};
    std::vector<std::string> lines(labels, labels + 6);
    std::uniform_int_distribution<int> gap(1, 3);
    for (const Position& position : tab) {
        const std::string dashes(static_cast<std::size_t>(gap(random)), '-');
        const std::string fret = std::to_string(position.fret);
        for (int line = 1; line <= 6; ++line) {
            lines[static_cast<std::size_t>(line - 1)] +=
                dashes + (line == position.line ? fret : std::string(fret.size(), '-'));
        }
    }
    std::string text = "A random riff\n\n";
    for (const std::string& line : lines) text += line + "-|\n";
    return text;
}

// The keys that type the tab into the editor right after New: the line's key, X, the fret and
// Enter, and a key for each of the two messages once the 30 columns are full.
std::string editorKeys(const std::vector<Position>& tab) {
    std::string keys;
    for (std::size_t index = 0; index < tab.size(); ++index) {
        keys += static_cast<char>('a' + tab[index].line - 1);
        keys += "x" + std::to_string(tab[index].fret) + "\r";
        if (index + 1 >= 30) keys += "  ";
    }
    return keys;
}

// A scenario in the editor with the tab typed after New.
void typeIntoEditor(Scenario& scenario, const std::vector<Position>& tab) {
    newTune(scenario.tune, scenario.console);
    scenario.terminal.type(editorKeys(tab));
    ASSERT_EQ(scenario.runEditor(), RunEnd::scriptRanOut);
    ASSERT_EQ(scenario.terminal.keysLeft(), 0u);
}

// What ZZT plays of the music lines, one after the other.
std::vector<ZztSound> played(const std::vector<std::string>& musicLines) {
    std::vector<ZztSound> sounds;
    for (const std::string& music : musicLines) {
        const ZztMusic parsed = parseZztMusic(music, ZztLimits::applied);
        sounds.insert(sounds.end(), parsed.sounds.begin(), parsed.sounds.end());
    }
    return sounds;
}

// The music of the #PLAY lines of a code export.
std::vector<std::string> playLines(const std::string& codeExport) {
    std::vector<std::string> music;
    std::size_t start = 0;
    while (start < codeExport.size()) {
        const std::size_t end = codeExport.find("\r\n", start);
        const std::string line = codeExport.substr(start, end - start);
        if (line.rfind("#PLAY ", 0) == 0) music.push_back(line.substr(6));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return music;
}

TEST(TabRoundTripTest, TheSameTabTypedInPlectraAndImportedGivesTheSameCodeText) {
    std::mt19937 random(2024);
    std::set<std::pair<int, int>> positionsTyped;
    int oneLine = 0;
    for (int round = 0; round < 150; ++round) {
        const std::vector<Position> tab = randomTab(random);
        for (const Position& position : tab) positionsTyped.insert({position.line, position.fret});
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(tab.size()) +
                     " notes");
        Scenario typed;
        typeIntoEditor(typed, tab);
        const std::string text = asciiTab(tab, random);

        EXPECT_EQ(importTab(text, TabImportOptions{}).codeText, typed.tune.codeText) << text;

        // The command: its split lines play as the typed code text does, and its tune file holds
        // the typed code text itself.
        testing::MemoryFileSystem files;
        files.addFile("RIFF.TXT", text);
        const auto exported = runZzt(files, {"import", "RIFF.TXT", "-o", "RIFF.OUT"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(played(playLines(files.contents("RIFF.OUT"))), played({typed.tune.codeText}));
        // A code text that fits ZZT's editor comes out as the #PLAY line the editor shows.
        if (typed.tune.codeText.size() + 6 <= 42) {
            EXPECT_EQ(files.contents("RIFF.OUT"), "#PLAY " + typed.tune.codeText + "\r\n*\r\n");
            ++oneLine;
        }
        const auto tuned = runZzt(files, {"import", "RIFF.TXT", "--tune", "RIFF.TUN"});
        ASSERT_EQ(tuned.status, 0) << tuned.err;
        TuneState loaded;
        TextFiles textFiles(files);
        loadTuneFile(loaded, textFiles, "RIFF.TUN");
        EXPECT_EQ(loaded.codeText, typed.tune.codeText);
    }
    // Every string at every fret was among the notes typed.
    EXPECT_EQ(positionsTyped.size(), 6u * 21u);
    EXPECT_GT(oneLine, 20);
}

// Tabs of one line whose first note is line A at fret 20, for which the editor writes a sign
// that ZZT's octaves 1 to 6 lose: the imported #PLAY line is the typed one, that sign included.
TEST(TabRoundTripTest, ATabOfOneLineIsImportedAsTheLineTyped) {
    const std::vector<std::vector<Position>> tabs = {
        {{1, 20}},
        {{1, 20}, {6, 0}},
        {{1, 20}, {1, 20}, {1, 0}},
        {{6, 3}, {1, 0}, {5, 4}, {1, 20}, {6, 0}, {6, 1}},
    };
    std::mt19937 random(9);
    for (const std::vector<Position>& tab : tabs) {
        Scenario typed;
        typeIntoEditor(typed, tab);
        testing::MemoryFileSystem files;
        files.addFile("RIFF.TXT", asciiTab(tab, random));
        const auto run = runZzt(files, {"import", "RIFF.TXT"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "#PLAY " + typed.tune.codeText + "\r\n*\r\n");
    }
}

TEST(TabRoundTripTest, ATuneFileFromImportLoadsInPlectraShowingTheTabAsTyped) {
    std::mt19937 random(77);
    for (int round = 0; round < 40; ++round) {
        const std::vector<Position> tab = randomTab(random);
        SCOPED_TRACE("round " + std::to_string(round));
        Scenario typed;
        typeIntoEditor(typed, tab);

        Scenario loaded;
        loaded.fileSystem.addFile("RIFF.TXT", asciiTab(tab, random));
        const auto run = runZzt(loaded.fileSystem, {"import", "RIFF.TXT", "--tune", "RIFF.TUN"});
        ASSERT_EQ(run.status, 0) << run.err;
        // Title key, menu choice 2, the name.
        loaded.terminal.type(" 2\rriff\r");
        ASSERT_EQ(loaded.run(), RunEnd::scriptRanOut);
        for (int row = 1; row <= kRows; ++row) {
            EXPECT_EQ(loaded.rowUtf8(row), typed.rowUtf8(row)) << "row " << row;
        }
        EXPECT_TRUE(loaded.screen() == typed.screen());
    }
}

TEST(TabRoundTripTest, TabThenImportGivesBackTheTunesCodeText) {
    std::mt19937 random(5);
    for (int round = 0; round < 150; ++round) {
        const std::vector<Position> tab = randomTab(random);
        SCOPED_TRACE("round " + std::to_string(round));
        TuneState tune;
        resetTune(tune);
        for (const Position& position : tab) {
            tune.currentLine = static_cast<float>(position.line);
            addNote(tune, position.fret);
        }
        testing::MemoryFileSystem files;
        files.addFile("SONG.TUN", tuneFileBytes(tune));

        const auto written = runZzt(files, {"tab", "SONG.TUN", "-o", "SONG.TXT"});
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(importTab(files.contents("SONG.TXT"), TabImportOptions{}).codeText, tune.codeText)
            << files.contents("SONG.TXT");
        const auto again = runZzt(files, {"import", "SONG.TXT", "--tune", "AGAIN.TUN"});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(files.contents("AGAIN.TUN"), files.contents("SONG.TUN"));
    }
}

}  // namespace
}  // namespace plectra
