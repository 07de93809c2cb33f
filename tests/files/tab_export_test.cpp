// V: the tab block written byte for byte, and blocks added to the file of the last export. What
// both exports do alike is tested in export_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_test_support.h"

namespace plectra {
namespace {

using testing::ExportTest;
using testing::fileLines;
using testing::lineCount;
using testing::tabText;

// The block of a tune without notes: an empty line, then six labelled lines. tabText puts the byte
// C4 where a dash stands, as the literal bytes in the first test show.
const std::vector<std::string> kEmptyTab = {
    "",
    tabText("A-- "),
    tabText("B-- "),
    tabText("C-- "),
    tabText("D-- "),
    tabText("E-- "),
    tabText("F-- "),
};

// Each column adds two characters to every line, a dash and then the fret or a second dash, so B-,
// -3 and the closing dash and blank give "B--3- ".
const std::vector<std::string> kFretThreeOnLineB = {
    "",
    tabText("A---- "),
    tabText("B--3- "),
    tabText("C---- "),
    tabText("D---- "),
    tabText("E---- "),
    tabText("F---- "),
};

// The block lines followed by the end marker.
std::string withEndMarker(std::vector<std::string> lines) {
    // The vector is a copy, so the shared constants never gain the marker.
    lines.push_back("*");
    return fileLines(lines);
}

// Joins the blocks under a single end marker, since an append moves the marker behind the new
// block. With n blocks the file has 7n + 1 lines.
std::string blocks(const std::vector<std::vector<std::string>>& tabs) {
    std::vector<std::string> lines;
    for (const auto& tab : tabs) lines.insert(lines.end(), tab.begin(), tab.end());
    return withEndMarker(lines);
}

class TabExportTest : public ExportTest {};

TEST_F(TabExportTest, ATuneWithoutNotesGivesEightLines) {
    runKeys("vsong\r");
    const std::string bytes = s.fileSystem.contents("SONG.TAB");
    EXPECT_EQ(bytes, withEndMarker(kEmptyTab));
    EXPECT_EQ(lineCount(bytes), 8u);
    // These literal bytes do not pass through tabText, so they check the helper's own conversion
    // too: 2 + 4 + 2 = 8 bytes.
    EXPECT_EQ(bytes.substr(0, 8), "\r\nA\xC4\xC4 \r\n");
    EXPECT_EQ(s.fileSystem.filePaths(), std::vector<std::string>{"SONG.TAB"});
}

TEST_F(TabExportTest, OneNoteAtFretThreeOnLineB) {
    addNote(2, 3);
    runKeys("vsong\r");
    EXPECT_EQ(s.fileSystem.contents("SONG.TAB"), withEndMarker(kFretThreeOnLineB));
}

TEST_F(TabExportTest, AFullTabEndsWithColumn30AndTwoDigitFretsMakeLinesLonger) {
    for (int column = 1; column <= 30; ++column) addNote((column - 1) % 6 + 1, 9 + column % 12);
    // Thirty notes leave nextColumn at 30, not 31, yet the note in column 30 is still printed,
    // with no closing dash after it.
    ASSERT_EQ(s.tune.nextColumn, 30.0f);
    runKeys("vfull\r");
    EXPECT_EQ(s.fileSystem.contents("FULL.TAB"),
              withEndMarker({
                  "",
                  tabText("A--10-----------16-----------10-----------16-----------10---------- "),
                  tabText("B----11-----------17-----------11-----------17-----------11-------- "),
                  tabText("C------12-----------18-----------12-----------18-----------12------ "),
                  tabText("D--------13-----------19-----------13-----------19-----------13---- "),
                  tabText("E----------14-----------20-----------14-----------20-----------14-- "),
                  tabText("F------------15-----------9-----------15-----------9-----------15 "),
              }));
}

// The tune keeps its notes between exports, so append n adds a block with n threes on line B,
// while the earlier blocks must stay as they were.
TEST_F(TabExportTest, EveryAppendKeepsEveryBlockBeyondThreeBlocks) {
    runKeys("vsong\r");
    std::vector<std::vector<std::string>> expected = {kEmptyTab};
    for (int append = 1; append <= 7; ++append) {
        addNote(2, 3);
        std::vector<std::string> tab = {""};
        const char* labels = "ABCDEF";
        for (int line = 1; line <= 6; ++line) {
            std::string text = std::string(1, labels[line - 1]) + "-";
            // Columns 1 to append hold the notes; for append 1 the result equals
            // kFretThreeOnLineB.
            for (int column = 1; column < append + 1; ++column) text += line == 2 ? "-3" : "--";
            tab.push_back(tabText(text + "- "));
        }
        expected.push_back(tab);
        // The y answers the question whether to add to the file, which the first export did not
        // ask.
        runKeys("vsong\ry\r");
        ASSERT_EQ(s.fileSystem.contents("SONG.TAB"), blocks(expected)) << "append " << append;
        EXPECT_EQ(lineCount(s.fileSystem.contents("SONG.TAB")), 7u * (append + 1) + 1);
    }
    EXPECT_EQ(timesAskedToAdd(), 7);
}

// The offer to append depends on the name of the last export: a different name must not raise the
// count of questions.
TEST_F(TabExportTest, AfterAnAppendAnotherNameAsksNothingAndHoldsOnlyTheNewBlock) {
    runKeys("vsong\r");
    runKeys("vsong\ry\r");
    addNote(2, 3);
    runKeys("vother\r");
    EXPECT_EQ(timesAskedToAdd(), 1);
    EXPECT_EQ(s.fileSystem.contents("OTHER.TAB"), withEndMarker(kFretThreeOnLineB));
    EXPECT_EQ(s.fileSystem.contents("SONG.TAB"), blocks({kEmptyTab, kEmptyTab}));
}

TEST_F(TabExportTest, AHandEditedOldFileComesBackAsItsFields) {
    // With this name set, OLD.TAB counts as the file of the last export, so the append path runs
    // without an export before it.
    s.tune.lastTabName = "old";
    s.fileSystem.addFile("OLD.TAB",
                         tabText("\r\nA-- \r\n  B--, x\r\n\"q,r\" \r\nC\tD\r\n*\r\nlost\r\n"));
    // The old file is read field by field up to the marker: the comma splits a line, quotes and
    // the TAB vanish, and "lost" after the marker is dropped.
    runKeys("vold\ry\r");
    EXPECT_EQ(s.fileSystem.contents("OLD.TAB"),
              fileLines({"", tabText("A-- "), tabText("B--"), "x", "q,r", "CD"}) +
                  withEndMarker(kEmptyTab));
}

}  // namespace
}  // namespace plectra
