// V: the tab block written byte for byte, and adding blocks to the file of the last export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_test_support.h"
#include "files/file_errors.h"

namespace plectra {
namespace {

using testing::ExportTest;
using testing::fileLines;
using testing::lineCount;
using testing::tabText;

const std::vector<std::string> kEmptyTab = {
    "",
    tabText("A-- "),
    tabText("B-- "),
    tabText("C-- "),
    tabText("D-- "),
    tabText("E-- "),
    tabText("F-- "),
};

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
    lines.push_back("*");
    return fileLines(lines);
}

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

TEST_F(TabExportTest, TheSameNameWithYesAddsTheNewBlockBeforeTheOneEndMarker) {
    runKeys("vsong\r");
    addNote(2, 3);
    runKeys("vsong\ry\r");
    EXPECT_EQ(timesAskedToAdd(), 1);
    EXPECT_EQ(s.fileSystem.contents("SONG.TAB"), blocks({kEmptyTab, kFretThreeOnLineB}));
    EXPECT_EQ(s.tune.appendAnswer, "");
    EXPECT_EQ(s.tune.appendCount, 0.0f);
    EXPECT_EQ(s.tune.lastTabName, "song");
}

TEST_F(TabExportTest, AnyAnswerButAnExactYesWritesOnlyTheNewBlock) {
    const std::vector<std::string> answers = {"Y", "y ", "n", "", "yes", "N"};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("answer \"" + answers[i] + "\"");
        const std::string name = "song" + std::to_string(i);
        const std::string fileName = "SONG" + std::to_string(i) + ".TAB";
        resetTune();
        runKeys("v" + name + "\r");
        addNote(2, 3);
        runKeys("v" + name + "\r" + answers[i] + "\r");
        EXPECT_EQ(timesAskedToAdd(), static_cast<int>(i) + 1);
        EXPECT_EQ(s.fileSystem.contents(fileName), withEndMarker(kFretThreeOnLineB));
        EXPECT_EQ(s.tune.appendAnswer, "");
    }
    EXPECT_TRUE(s.fileSystem.openedForReading().empty());
}

TEST_F(TabExportTest, EveryAppendKeepsEveryBlockBeyondThreeBlocks) {
    runKeys("vsong\r");
    std::vector<std::vector<std::string>> expected = {kEmptyTab};
    for (int append = 1; append <= 7; ++append) {
        addNote(2, 3);
        std::vector<std::string> tab = {""};
        const char* labels = "ABCDEF";
        for (int line = 1; line <= 6; ++line) {
            std::string text = std::string(1, labels[line - 1]) + "-";
            for (int column = 1; column < append + 1; ++column) text += line == 2 ? "-3" : "--";
            tab.push_back(tabText(text + "- "));
        }
        expected.push_back(tab);
        runKeys("vsong\ry\r");
        ASSERT_EQ(s.fileSystem.contents("SONG.TAB"), blocks(expected)) << "append " << append;
        EXPECT_EQ(lineCount(s.fileSystem.contents("SONG.TAB")), 7u * (append + 1) + 1);
    }
    EXPECT_EQ(timesAskedToAdd(), 7);
}

TEST_F(TabExportTest, ANameDifferingOnlyInCaseAsksNothingAndWritesFresh) {
    runKeys("vsong\r");
    addNote(2, 3);
    runKeys("vSong\r");
    EXPECT_EQ(timesAskedToAdd(), 0);
    EXPECT_EQ(s.fileSystem.contents("SONG.TAB"), withEndMarker(kFretThreeOnLineB));
    EXPECT_EQ(s.tune.lastTabName, "Song");
}

TEST_F(TabExportTest, AfterAnAppendAnotherNameAsksNothingAndHoldsOnlyTheNewBlock) {
    runKeys("vsong\r");
    runKeys("vsong\ry\r");
    addNote(2, 3);
    runKeys("vother\r");
    EXPECT_EQ(timesAskedToAdd(), 1);
    EXPECT_EQ(s.fileSystem.contents("OTHER.TAB"), withEndMarker(kFretThreeOnLineB));
    EXPECT_EQ(s.fileSystem.contents("SONG.TAB"), blocks({kEmptyTab, kEmptyTab}));
}

TEST_F(TabExportTest, AnEmptyNameAtTheFirstExportAsksTheQuestion) {
    runKeys("v\rn\r");
    EXPECT_EQ(timesAskedToAdd(), 1);
    EXPECT_EQ(s.fileSystem.contents(".TAB"), withEndMarker(kEmptyTab));
}

TEST_F(TabExportTest, ACodeExportUnderTheSameNameDoesNotMakeTheTabExportAsk) {
    runKeys("zsong\r");
    runKeys("vsong\r");
    EXPECT_EQ(timesAskedToAdd(), 0);
    EXPECT_TRUE(s.fileSystem.hasFile("SONG.TXT"));
    EXPECT_EQ(s.fileSystem.contents("SONG.TAB"), withEndMarker(kEmptyTab));
}

TEST_F(TabExportTest, AHandEditedOldFileComesBackAsItsFields) {
    s.tune.lastTabName = "old";
    s.fileSystem.addFile("OLD.TAB",
                         tabText("\r\nA-- \r\n  B--, x\r\n\"q,r\" \r\nC\tD\r\n*\r\nlost\r\n"));
    runKeys("vold\ry\r");
    EXPECT_EQ(s.fileSystem.contents("OLD.TAB"),
              fileLines({"", tabText("A-- "), tabText("B--"), "x", "q,r", "CD"}) +
                  withEndMarker(kEmptyTab));
}

TEST_F(TabExportTest, TheOldFileIsClosedBeforeTheNewOneIsOpened) {
    runKeys("vsong\r");
    s.fileSystem.limitOpenHandles(1);
    runKeys("vsong\ry\r");
    EXPECT_EQ(s.fileSystem.contents("SONG.TAB"), blocks({kEmptyTab, kEmptyTab}));
    EXPECT_EQ(s.fileSystem.openHandles(), 0u);
}

TEST_F(TabExportTest, AnOldFileWithoutEndMarkerIsError62AndStaysAsItWas) {
    s.tune.lastTabName = "old";
    const std::string old = tabText("\r\nA-- \r\n");
    s.fileSystem.addFile("OLD.TAB", old);
    EXPECT_EQ(runToFatalError("vold\ry\r"),
              "Error 62 at pgm-ctr: " + std::to_string(locations::kReadField));
    EXPECT_EQ(s.fileSystem.contents("OLD.TAB"), old);
    EXPECT_TRUE(s.fileSystem.openedForWriting().empty());
}

TEST_F(TabExportTest, ARemovedOldFileIsError53) {
    runKeys("vsong\r");
    s.fileSystem.removeFile("SONG.TAB");
    EXPECT_EQ(runToFatalError("vsong\ry\r"),
              "Error 53 at pgm-ctr: " + std::to_string(locations::kOpenForReading));
    EXPECT_FALSE(s.fileSystem.hasFile("SONG.TAB"));
}

TEST_F(TabExportTest, ARefusedNameEndsTheProgram) {
    EXPECT_EQ(runToFatalError("va*b\r"),
              "Error 64 at pgm-ctr: " + std::to_string(locations::kOpenForWriting));
}

TEST_F(TabExportTest, TheExportChangesNothingOfTheTune) {
    addNote(2, 3);
    s.tune.codeText = "c";
    runKeys("vsong\r");
    EXPECT_EQ(s.tune.nextColumn, 2.0f);
    EXPECT_EQ(s.tune.codeText, "c");
    EXPECT_EQ(s.tune.cellGrid(1, 2), "3");
    EXPECT_EQ(s.tune.cellGrid(1, 1), testing::kLine);
    EXPECT_EQ(s.tune.lastCodeName, "");
    EXPECT_EQ(s.tune.appendAnswer, "");
    EXPECT_EQ(s.tune.appendCount, 0.0f);
}

}  // namespace
}  // namespace plectra
