// Z: the "#PLAY " line in a ".txt" file, and adding lines to the file of the last export.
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

class CodeExportTest : public ExportTest {};

TEST_F(CodeExportTest, TheFirstExportGivesTwoLinesOfNPlus11Bytes) {
    s.tune.codeText = "c+d-e#f";
    runKeys("zsong\r");
    const std::string bytes = s.fileSystem.contents("SONG.TXT");
    EXPECT_EQ(bytes, "#PLAY c+d-e#f\r\n*\r\n");
    EXPECT_EQ(bytes.size(), s.tune.codeText.size() + 11);
    EXPECT_EQ(timesAskedToAdd(), 0);
    EXPECT_EQ(s.tune.lastCodeName, "song");
    EXPECT_EQ(s.fileSystem.filePaths(), std::vector<std::string>{"SONG.TXT"});
}

TEST_F(CodeExportTest, AnEmptyCodeTextKeepsTheBlankAfterPlay) {
    runKeys("zsong\r");
    EXPECT_EQ(s.fileSystem.contents("SONG.TXT"), "#PLAY \r\n*\r\n");
}

TEST_F(CodeExportTest, TheSameNameWithYesGivesThreeLines) {
    s.tune.codeText = "c";
    runKeys("zsong\r");
    s.tune.codeText = "c+d";
    runKeys("zsong\ry\r");
    EXPECT_EQ(timesAskedToAdd(), 1);
    const std::string bytes = s.fileSystem.contents("SONG.TXT");
    EXPECT_EQ(bytes, fileLines({"#PLAY c", "#PLAY c+d", "*"}));
    EXPECT_EQ(lineCount(bytes), 3u);
    EXPECT_EQ(s.tune.appendAnswer, "");
    EXPECT_EQ(s.tune.appendCount, 0.0f);
}

TEST_F(CodeExportTest, AnyAnswerButAnExactYesRewritesWithOnlyTheNewLine) {
    const std::vector<std::string> answers = {"Y", "y ", "yes", "n", "", "Yy"};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("answer \"" + answers[i] + "\"");
        const std::string name = "tune" + std::to_string(i);
        s.tune.codeText = "a";
        runKeys("z" + name + "\r");
        s.tune.codeText = "b";
        runKeys("z" + name + "\r" + answers[i] + "\r");
        EXPECT_EQ(timesAskedToAdd(), static_cast<int>(i) + 1);
        EXPECT_EQ(s.fileSystem.contents("TUNE" + std::to_string(i) + ".TXT"), "#PLAY b\r\n*\r\n");
    }
    EXPECT_TRUE(s.fileSystem.openedForReading().empty());
}

TEST_F(CodeExportTest, AppendsGoOnPastTwentyLines) {
    std::vector<std::string> expected;
    for (int run = 1; run <= 25; ++run) {
        s.tune.codeText = std::string(static_cast<std::size_t>(run), 'c');
        runKeys(run == 1 ? "zsong\r" : "zsong\ry\r");
        expected.push_back("#PLAY " + s.tune.codeText);
        std::vector<std::string> lines = expected;
        lines.push_back("*");
        ASSERT_EQ(s.fileSystem.contents("SONG.TXT"), fileLines(lines)) << "export " << run;
    }
}

TEST_F(CodeExportTest, OnlyTheMostRecentNameAsks) {
    runKeys("zfirst\r");
    runKeys("zsecond\r");
    runKeys("zfirst\r");
    EXPECT_EQ(timesAskedToAdd(), 0);
    runKeys("zfirst\rn\r");
    EXPECT_EQ(timesAskedToAdd(), 1);
}

TEST_F(CodeExportTest, ANameDifferingOnlyInCaseAsksNothingAndWritesFresh) {
    s.tune.codeText = "a";
    runKeys("zsong\r");
    s.tune.codeText = "b";
    runKeys("zSONG\r");
    EXPECT_EQ(timesAskedToAdd(), 0);
    EXPECT_EQ(s.fileSystem.contents("SONG.TXT"), "#PLAY b\r\n*\r\n");
}

TEST_F(CodeExportTest, AnEmptyNameAtTheFirstExportAsksTheQuestion) {
    runKeys("z\rn\r");
    EXPECT_EQ(timesAskedToAdd(), 1);
    EXPECT_EQ(s.fileSystem.contents(".TXT"), "#PLAY \r\n*\r\n");
    EXPECT_EQ(s.tune.lastCodeName, "");
}

TEST_F(CodeExportTest, AnOldFileWithCommasAndLeadingBlanksComesBackAsItsFields) {
    s.tune.lastCodeName = "old";
    s.fileSystem.addFile("OLD.TXT",
                         "#PLAY c,d\r\n   #PLAY e \r\n,x\r\n\"#PLAY f,g\"\r\n*\r\n#PLAY lost\r\n");
    s.tune.codeText = "a";
    runKeys("zold\ry\r");
    EXPECT_EQ(s.fileSystem.contents("OLD.TXT"),
              fileLines({"#PLAY c", "d", "#PLAY e ", "", "x", "#PLAY f,g", "#PLAY a", "*"}));
}

TEST_F(CodeExportTest, AnOldFileWithoutEndMarkerIsError62AndStaysAsItWas) {
    s.tune.lastCodeName = "old";
    const std::string old = "#PLAY c\r\n#PLAY d\r\n";
    s.fileSystem.addFile("OLD.TXT", old);
    EXPECT_EQ(runToFatalError("zold\ry\r"),
              "Error 62 at pgm-ctr: " + std::to_string(locations::kReadField));
    EXPECT_EQ(s.fileSystem.contents("OLD.TXT"), old);
    EXPECT_TRUE(s.fileSystem.openedForWriting().empty());
    EXPECT_EQ(s.fileSystem.openHandles(), 0u);
}

TEST_F(CodeExportTest, ARemovedOldFileIsError53) {
    runKeys("zsong\r");
    s.fileSystem.removeFile("SONG.TXT");
    EXPECT_EQ(runToFatalError("zsong\ry\r"),
              "Error 53 at pgm-ctr: " + std::to_string(locations::kOpenForReading));
}

TEST_F(CodeExportTest, TheOldFileIsClosedBeforeTheNewOneIsOpened) {
    runKeys("zsong\r");
    s.fileSystem.limitOpenHandles(1);
    runKeys("zsong\ry\r");
    EXPECT_EQ(s.fileSystem.contents("SONG.TXT"), "#PLAY \r\n#PLAY \r\n*\r\n");
    EXPECT_EQ(s.fileSystem.openedForReading(), std::vector<std::string>{"SONG.TXT"});
    EXPECT_EQ(s.fileSystem.openHandles(), 0u);
}

TEST_F(CodeExportTest, AFullDiskStopsWithError61AndKeepsWhatWasWritten) {
    s.tune.codeText = "c+d";
    s.fileSystem.diskFullAfter(8);
    EXPECT_EQ(runToFatalError("zsong\r"),
              "Error 61 at pgm-ctr: " + std::to_string(locations::kWriteItem));
    EXPECT_EQ(s.fileSystem.contents("SONG.TXT").substr(0, 6), "#PLAY ");
}

}  // namespace
}  // namespace plectra
