// Z: the "#PLAY " line in a ".txt" file, and lines added to the file of the last export. What
// both exports do alike is tested in export_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_test_support.h"
#include "files/code_export.h"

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

// Z and plectra-zzt write one format: the file of Z is the export of its one line.
TEST_F(CodeExportTest, ZWritesTheExportOfItsOneLine) {
    for (const std::string code : {"g++e-c#+++c---ef", "", "c"}) {
        s.tune.codeText = code;
        runKeys("zsong\r");
        EXPECT_EQ(s.fileSystem.contents("SONG.TXT"), codeExportText({code}, true)) << code;
        s.tune.lastCodeName.clear();
    }
    EXPECT_EQ(codeExportText({"cd", "e"}, false), "#PLAY cd\r\n#PLAY e\r\n");
}

TEST_F(CodeExportTest, AnEmptyCodeTextKeepsTheBlankAfterPlay) {
    runKeys("zsong\r");
    EXPECT_EQ(s.fileSystem.contents("SONG.TXT"), "#PLAY \r\n*\r\n");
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

TEST_F(CodeExportTest, AnOldFileWithCommasAndLeadingBlanksComesBackAsItsFields) {
    s.tune.lastCodeName = "old";
    s.fileSystem.addFile("OLD.TXT",
                         "#PLAY c,d\r\n   #PLAY e \r\n,x\r\n\"#PLAY f,g\"\r\n*\r\n#PLAY lost\r\n");
    s.tune.codeText = "a";
    runKeys("zold\ry\r");
    EXPECT_EQ(s.fileSystem.contents("OLD.TXT"),
              fileLines({"#PLAY c", "d", "#PLAY e ", "", "x", "#PLAY f,g", "#PLAY a", "*"}));
}

}  // namespace
}  // namespace plectra
