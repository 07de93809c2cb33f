// What the tab export (V) and the code export (Z) do alike, run for each of them: the question
// "Add to old file(y/n)" under the last name only, the exact "y" that keeps the old lines, the
// re-read of the old file and its faults, and the faults of writing the new one.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "export_test_support.h"
#include "files/file_errors.h"

namespace plectra {
namespace {

using testing::fileLines;
using testing::tabText;

// One of the two exports, with what it writes for the two tunes the cases use.
struct ExportKind {
    std::string name;
    char key;               // the editor command
    char otherKey;          // the command of the other export
    std::string extension;  // as the file is named (capitalised)
    std::string TuneState::*lastName;
    std::string emptyTune;  // the content for the tune as New leaves it
    std::string oneNote;    // the content after a note at fret 3 on line B
};

// Names the export in a failure's message.
void PrintTo(const ExportKind& kind, std::ostream* out) {
    *out << kind.name;
}

const ExportKind kTab = {
    "Tab",
    'v',
    'z',
    ".TAB",
    &TuneState::lastTabName,
    fileLines({"", tabText("A-- "), tabText("B-- "), tabText("C-- "), tabText("D-- "),
               tabText("E-- "), tabText("F-- ")}),
    fileLines({"", tabText("A---- "), tabText("B--3- "), tabText("C---- "), tabText("D---- "),
               tabText("E---- "), tabText("F---- ")}),
};

const ExportKind kCode = {
    "Code", 'z', 'v', ".TXT", &TuneState::lastCodeName, "#PLAY \r\n", "#PLAY ++d\r\n",
};

const std::string kEndMarker = "*\r\n";

class BothExports : public testing::ExportTest, public ::testing::WithParamInterface<ExportKind> {
  protected:
    // The keys of one export under the name, with the answer to the question when one is given.
    std::string exportKeys(const std::string& name, const std::string* answer = nullptr) const {
        std::string keys = std::string(1, GetParam().key) + name + "\r";
        if (answer) keys += *answer + "\r";
        return keys;
    }
    std::string exportKeys(const std::string& name, const std::string& answer) const {
        return exportKeys(name, &answer);
    }
    std::string file(const std::string& stem) const { return stem + GetParam().extension; }
    std::string& lastName() { return s.tune.*GetParam().lastName; }
};

TEST_P(BothExports, TheSameNameWithYesAddsTheNewContentBeforeTheOneEndMarker) {
    runKeys(exportKeys("song"));
    addNote(2, 3);
    runKeys(exportKeys("song", "y"));
    EXPECT_EQ(timesAskedToAdd(), 1);
    EXPECT_EQ(s.fileSystem.contents(file("SONG")),
              GetParam().emptyTune + GetParam().oneNote + kEndMarker);
    EXPECT_EQ(s.tune.appendAnswer, "");
    EXPECT_EQ(s.tune.appendCount, 0.0f);
    EXPECT_EQ(lastName(), "song");
}

TEST_P(BothExports, AnyAnswerButAnExactYesWritesOnlyTheNewContent) {
    const std::vector<std::string> answers = {"Y", "y ", "n", "N", "", "yes", "Yy"};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("answer \"" + answers[i] + "\"");
        const std::string name = "song" + std::to_string(i);
        resetTune();
        runKeys(exportKeys(name));
        addNote(2, 3);
        runKeys(exportKeys(name, answers[i]));
        EXPECT_EQ(timesAskedToAdd(), static_cast<int>(i) + 1);
        EXPECT_EQ(s.fileSystem.contents(file("SONG" + std::to_string(i))),
                  GetParam().oneNote + kEndMarker);
        EXPECT_EQ(s.tune.appendAnswer, "");
    }
    EXPECT_TRUE(s.fileSystem.openedForReading().empty());
}

TEST_P(BothExports, ANameDifferingOnlyInCaseAsksNothingAndWritesFresh) {
    runKeys(exportKeys("song"));
    addNote(2, 3);
    runKeys(exportKeys("Song"));
    EXPECT_EQ(timesAskedToAdd(), 0);
    EXPECT_EQ(s.fileSystem.contents(file("SONG")), GetParam().oneNote + kEndMarker);
    EXPECT_EQ(lastName(), "Song");
}

TEST_P(BothExports, OnlyTheMostRecentNameAsks) {
    runKeys(exportKeys("first"));
    runKeys(exportKeys("second"));
    runKeys(exportKeys("first"));
    EXPECT_EQ(timesAskedToAdd(), 0);
    runKeys(exportKeys("first", "n"));
    EXPECT_EQ(timesAskedToAdd(), 1);
}

TEST_P(BothExports, AnEmptyNameAtTheFirstExportAsksTheQuestion) {
    runKeys(exportKeys("", "n"));
    EXPECT_EQ(timesAskedToAdd(), 1);
    EXPECT_EQ(s.fileSystem.contents(file("")), GetParam().emptyTune + kEndMarker);
    EXPECT_EQ(lastName(), "");
}

TEST_P(BothExports, TheOtherExportUnderTheSameNameDoesNotMakeThisOneAsk) {
    runKeys(std::string(1, GetParam().otherKey) + "song\r");
    runKeys(exportKeys("song"));
    EXPECT_EQ(timesAskedToAdd(), 0);
    EXPECT_EQ(s.fileSystem.contents(file("SONG")), GetParam().emptyTune + kEndMarker);
    EXPECT_EQ(s.fileSystem.filePaths().size(), 2u);
}

TEST_P(BothExports, TheOldFileIsClosedBeforeTheNewOneIsOpened) {
    runKeys(exportKeys("song"));
    s.fileSystem.limitOpenHandles(1);
    runKeys(exportKeys("song", "y"));
    EXPECT_EQ(s.fileSystem.contents(file("SONG")),
              GetParam().emptyTune + GetParam().emptyTune + kEndMarker);
    EXPECT_EQ(s.fileSystem.openedForReading(), std::vector<std::string>{file("SONG")});
    EXPECT_EQ(s.fileSystem.openHandles(), 0u);
}

TEST_P(BothExports, AnOldFileWithoutEndMarkerIsError62AndStaysAsItWas) {
    lastName() = "old";
    const std::string old = GetParam().oneNote;
    s.fileSystem.addFile(file("OLD"), old);
    EXPECT_EQ(runToFatalError(exportKeys("old", "y")),
              "Error 62 at pgm-ctr: " + std::to_string(locations::kReadField));
    EXPECT_EQ(s.fileSystem.contents(file("OLD")), old);
    EXPECT_TRUE(s.fileSystem.openedForWriting().empty());
    EXPECT_EQ(s.fileSystem.openHandles(), 0u);
}

TEST_P(BothExports, ARemovedOldFileIsError53) {
    runKeys(exportKeys("song"));
    s.fileSystem.removeFile(file("SONG"));
    EXPECT_EQ(runToFatalError(exportKeys("song", "y")),
              "Error 53 at pgm-ctr: " + std::to_string(locations::kOpenForReading));
    EXPECT_FALSE(s.fileSystem.hasFile(file("SONG")));
}

TEST_P(BothExports, ARefusedNameEndsTheProgram) {
    EXPECT_EQ(runToFatalError(exportKeys("a*b")),
              "Error 64 at pgm-ctr: " + std::to_string(locations::kOpenForWriting));
    EXPECT_TRUE(s.fileSystem.filePaths().empty());
}

TEST_P(BothExports, AFullDiskStopsWithError61AndLeavesTheOldFileAsItWas) {
    // A new file that does not fit is not made at all.
    s.fileSystem.diskFullAfter(8);
    EXPECT_EQ(runToFatalError(exportKeys("song")),
              "Error 61 at pgm-ctr: " + std::to_string(locations::kWriteItem));
    EXPECT_TRUE(s.fileSystem.filePaths().empty());
    // An append that does not fit leaves the old file byte for byte.
    const std::string old = "old line\r\n" + kEndMarker;
    s.fileSystem.diskFullAfter(std::nullopt);
    s.fileSystem.addFile(file("SONG"), old);
    s.tune.*GetParam().lastName = "song";
    const std::string yes = "y";
    s.fileSystem.diskFullAfter(old.size());
    EXPECT_EQ(runToFatalError(exportKeys("song", &yes)),
              "Error 61 at pgm-ctr: " + std::to_string(locations::kWriteItem));
    EXPECT_EQ(s.fileSystem.contents(file("SONG")), old);
    EXPECT_EQ(s.fileSystem.filePaths(), std::vector<std::string>{file("SONG")});
}

TEST_P(BothExports, TheExportChangesNothingOfTheTune) {
    addNote(2, 3);
    const std::string codeText = s.tune.codeText;
    runKeys(exportKeys("song"));
    EXPECT_EQ(s.tune.nextColumn, 2.0f);
    EXPECT_EQ(s.tune.codeText, codeText);
    EXPECT_EQ(s.tune.cellGrid(1, 2), "3");
    EXPECT_EQ(s.tune.cellGrid(1, 1), testing::kLine);
    EXPECT_EQ(s.tune.appendAnswer, "");
    EXPECT_EQ(s.tune.appendCount, 0.0f);
    EXPECT_EQ(s.tune.lastTabName, GetParam().key == 'v' ? "song" : "");
    EXPECT_EQ(s.tune.lastCodeName, GetParam().key == 'z' ? "song" : "");
}

INSTANTIATE_TEST_SUITE_P(TabAndCode, BothExports, ::testing::Values(kTab, kCode),
                         [](const ::testing::TestParamInfo<ExportKind>& kind) {
                             return kind.param.name;
                         });

}  // namespace
}  // namespace plectra
