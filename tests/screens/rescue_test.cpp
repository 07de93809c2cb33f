// The rescue file: every end the user did not choose leaves a tune that no tune file holds in
// RESCUE.TUN (or the next free name, or the state directory), which loads back as it was; the
// ends the user chose, and a tune that is kept in a file or empty, leave none.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "files/rescue_file.h"
#include "testing/scenario.h"

namespace plectra {
namespace {

using testing::FileStep;
using testing::MemoryFileSystem;
using testing::RunEnd;
using testing::Scenario;

// From the title to the editor with two notes in: fret 3 on line F, fret 5 on line A.
const std::string kTwoNotes = " 1\rx3\rax5\r";
// Ctrl+C as a std::string rather than a bare literal, so that it can be joined with + to the key
// literals in the cases below.
const std::string kBreak = "\x03";

// The tab rows (3 to 8) and the code text row (14) of the editor showing the tune.
std::vector<std::string> tuneRows(const Scenario& s) {
    // The comparison is made on what the screen shows, not on the fields of the tune, so it also
    // covers the drawing of the loaded tune.
    std::vector<std::string> rows;
    for (int row = 3; row <= 8; ++row) rows.push_back(s.row(row));
    rows.push_back(s.row(14));
    return rows;
}

// The editor's rows after the keys, the program left waiting for the next key.
std::vector<std::string> rowsAfter(const std::string& keys) {
    // A scenario of its own, so the expected rows owe nothing to the run under test. EXPECT is
    // used because the ASSERT macros return without a value and cannot stand in a function that
    // returns one.
    Scenario s;
    s.terminal.type(keys);
    EXPECT_EQ(s.run(), RunEnd::scriptRanOut);
    return tuneRows(s);
}

// The editor's rows once the file is loaded with the menu's 2 under the name.
std::vector<std::string> rowsLoaded(const std::string& bytes, const std::string& path,
                                    const std::string& name) {
    Scenario s;
    // Only the bytes pass from the old run to this one. What the new program shows must therefore
    // come from the file and from nothing left in memory.
    s.fileSystem.addFile(path, bytes);
    // The space leaves the title screen. The name is typed in lower case and without its
    // extension: rescue has to find RESCUE.TUN.
    s.terminal.type(" 2\r" + name + "\r");
    EXPECT_EQ(s.run(), RunEnd::scriptRanOut);
    return tuneRows(s);
}

// One end the user did not choose, reached after the notes.
struct UnchosenEnd {
    const char* name;
    // Called on the scenario's file system before the program runs, to plant files or arrange
    // failures.
    std::function<void(MemoryFileSystem&)> setUp;
    std::string keys;  // typed after the notes
    int exitStatus;
    std::string reportRow;  // row 13 or the row the report is on, "" when none is shown
};

// Each case must fail only the operation it is about. The rescue that follows uses the same file
// system, and the test expects it to succeed under the first name, RESCUE.TUN.
std::vector<UnchosenEnd> unchosenEnds() {
    const auto nothing = [](MemoryFileSystem&) {};
    return {
        {"error 76: a save into a missing directory", nothing, "snodir/x\r", 1,
         "Error 76 at pgm-ctr: 3120"},
        {"error 64: a name with an asterisk", nothing, "sw*\r", 1, "Error 64 at pgm-ctr: 3120"},
        {"error 53: a load of a mistyped name", nothing, "ly\rmisspelt\r", 1,
         "Error 53 at pgm-ctr: 3110"},
        {"error 75: a save over a read-only file",
         [](MemoryFileSystem& fs) {
             // The keys give the name as locked, which the program completes to LOCKED.TUN. The
             // file must exist beforehand for the save to meet the read-only mark.
             fs.addFile("LOCKED.TUN", "x");
             fs.setReadOnly("LOCKED.TUN");
         },
         "slocked\r", 1, "Error 75 at pgm-ctr: 3120"},
        {"error 75: a save over a FIFO",
         [](MemoryFileSystem& fs) { fs.addSpecialFile("SONG.TUN"); }, "ssong\r", 1,
         "Error 75 at pgm-ctr: 3120"},
        {"error 61: a save that does not fit",
         [](MemoryFileSystem& fs) { fs.failNext(FileStep::write, OpenStatus::diskFull); },
         "ssong\r", 1, "Error 61 at pgm-ctr: 3140"},
        {"error 62: a load of a file cut short",
         [](MemoryFileSystem& fs) { fs.addFile("CUT.TUN", " 3 \r\nc\r\n 1 \r\n"); }, "ly\rcut\r", 1,
         "Error 62 at pgm-ctr: 3130"},
        {"error 7: out of memory in a load",
         [](MemoryFileSystem& fs) {
             // The hook sees the path of a file being opened, so it throws for HUGE.TUN alone.
             // Without the test of the path, opening RESCUE.TUN would throw as well and nothing
             // could be rescued.
             fs.onOpen([](const std::string& path) {
                 if (path == "HUGE.TUN") throw std::bad_alloc();
             });
         },
         "ly\rhuge\r", 1, "Error 7 at pgm-ctr: 4010"},
        {"the break key", nothing, kBreak, kExitBreak, ""},
        {"the break key at a line input", nothing, "x" + kBreak, kExitBreak, ""},
        // A signal that arrives during a file operation ends the program from there.
        {"SIGTERM during a save",
         [](MemoryFileSystem& fs) {
             // 128 plus the signal number is the usual shell status for a process ended by a
             // signal. SIGTERM is 15, which gives the 143 expected below.
             fs.onOpen([](const std::string& path) {
                 if (path == "SONG.TUN") throw ProgramEnd{128 + 15};
             });
         },
         "ssong\r", 143, ""},
    };
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, and the names
// within a suite must differ. "error 7: out of memory in a load" becomes
// "error_7__out_of_memory_in_a_load", so two cases that differ only in punctuation would clash.
std::string endName(const ::testing::TestParamInfo<UnchosenEnd>& param) {
    std::string name = param.param.name;
    for (char& c : name) {
        // The cast matters because isalnum is undefined for a negative value other than EOF, which
        // a plain char can hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// The fixture adds no state. It only hands the case to the test through GetParam, and each test
// builds its own Scenario.
class UnchosenEnds : public ::testing::TestWithParam<UnchosenEnd> {};

// Runs the notes and the unwelcome end in one program, then loads the rescued bytes in a second
// and compares its rows with those of a third that only typed the notes.
TEST_P(UnchosenEnds, LeaveTheTuneInRescueTunWhichLoadsBackAsItWas) {
    const UnchosenEnd& end = GetParam();
    Scenario s;
    end.setUp(s.fileSystem);
    s.terminal.type(kTwoNotes + end.keys);
    ASSERT_EQ(s.run(), RunEnd::programEnded);
    EXPECT_EQ(s.exitStatus(), end.exitStatus);
    // The breaks and the signal put no error on the screen, so their cases leave the row empty and
    // skip this check.
    if (!end.reportRow.empty()) {
        EXPECT_EQ(s.row(13), end.reportRow);
    }
    // An ASSERT, since the contents read next mean something only if the file was written under
    // this name.
    ASSERT_EQ(s.rescueFile(), std::optional<std::string>("RESCUE.TUN"));
    EXPECT_EQ(rowsLoaded(s.fileSystem.contents("RESCUE.TUN"), "RESCUE.TUN", "rescue"),
              rowsAfter(kTwoNotes));
    // The end can cut through an open, a read or a write. Whatever was open then, and the rescue
    // file itself, must be closed by now.
    EXPECT_EQ(s.fileSystem.openHandles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rescue, UnchosenEnds, ::testing::ValuesIn(unchosenEnds()), endName);

// The exception is neither a ProgramEnd nor a bad_alloc, so it stands for a fault without an error
// number of its own. The run must turn it into an exit status instead of letting it escape.
TEST(RescueTest, AnExceptionNobodyExpectedEndsTheRunAndStillRescuesTheTune) {
    Scenario s;
    s.fileSystem.onOpen([](const std::string& path) {
        if (path == "SONG.TUN") throw std::runtime_error("something nobody expected");
    });
    s.terminal.type(kTwoNotes + "ssong\r");
    ASSERT_EQ(s.run(), RunEnd::programEnded);
    EXPECT_EQ(s.exitStatus(), kExitFatalError);
    // The text of the exception is kept for reporting, so the cause is not lost behind the general
    // exit status.
    EXPECT_EQ(s.unexpectedFailure(), std::optional<std::string>("something nobody expected"));
    ASSERT_EQ(s.rescueFile(), std::optional<std::string>("RESCUE.TUN"));
    EXPECT_EQ(rowsLoaded(s.fileSystem.contents("RESCUE.TUN"), "RESCUE.TUN", "rescue"),
              rowsAfter(kTwoNotes));
}

TEST(RescueTest, ALoadThatFailsHalfWayRescuesTheTuneAsItWasBeforeTheLoad) {
    Scenario s;
    // The fields read before the end of the file overwrite the tune in memory.
    s.fileSystem.addFile("CUT.TUN", " 2 \r\nggg\r\n 1 \r\n 1 \r\n 7 \r\n7\r\n");
    s.terminal.type(kTwoNotes + "ly\rcut\r");
    ASSERT_EQ(s.run(), RunEnd::programEnded);
    // Shows that the load had already replaced the code text when it failed. The rescued notes
    // must therefore come from a copy that the load did not touch; without this check the test
    // would also pass if the load had changed nothing.
    EXPECT_EQ(s.tune.codeText, "ggg");
    ASSERT_EQ(s.rescueFile(), std::optional<std::string>("RESCUE.TUN"));
    EXPECT_EQ(rowsLoaded(s.fileSystem.contents("RESCUE.TUN"), "RESCUE.TUN", "rescue"),
              rowsAfter(kTwoNotes));
}

// Ends after which no rescue file is written.
struct NothingToRescue {
    const char* name;
    std::string keys;
    int exitStatus;
};

class NothingToRescueEnds : public ::testing::TestWithParam<NothingToRescue> {};

// OLD.TUN is present in every case, though only some load it, so the cases differ in their keys
// alone.
TEST_P(NothingToRescueEnds, WriteNoRescueFile) {
    const NothingToRescue& end = GetParam();
    Scenario s;
    // The file is made by the program's own save in an inner scenario, so it follows the real
    // format without spelling it out here. Its one note, fret 7, differs from the two notes of the
    // cases.
    s.fileSystem.addFile("OLD.TUN", [] {
        Scenario saved;
        saved.terminal.type(" 1\rx7\rsold\r");
        saved.run();
        return saved.fileSystem.contents("OLD.TUN");
    }());
    s.terminal.type(end.keys);
    ASSERT_EQ(s.run(), RunEnd::programEnded);
    EXPECT_EQ(s.exitStatus(), end.exitStatus);
    // Both are checked: the first is what the program reports, the second what the file system
    // holds. A file written but not reported would pass the first alone.
    EXPECT_EQ(s.rescueFile(), std::nullopt);
    EXPECT_FALSE(s.fileSystem.hasFile("RESCUE.TUN"));
}

// The same replacement as endName, for the other parameter type: "the menu's 3" becomes
// "the_menu_s_3".
std::string nothingName(const ::testing::TestParamInfo<NothingToRescue>& param) {
    std::string name = param.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// Cases with kTwoNotes already include the title key and New, while the others type these
// themselves. L is followed by y even right after a save, whereas the menu's 2 goes straight to
// the name. The last case checks that a tune still counts as kept after another has been loaded in
// between.
INSTANTIATE_TEST_SUITE_P(
    Rescue, NothingToRescueEnds,
    ::testing::Values(
        NothingToRescue{"Quit with y after notes", kTwoNotes + "qy\r", kExitFarewell},
        NothingToRescue{"the menu's 3", " 3\r", kExitFarewell},
        NothingToRescue{"the break key after an untouched New", " 1\r" + kBreak, kExitBreak},
        NothingToRescue{"a fatal error after an untouched New", " 1\rsnodir/x\r", 1},
        NothingToRescue{"the break key at the menu", " " + kBreak, kExitBreak},
        NothingToRescue{"the break key after a save", kTwoNotes + "ssong\r" + kBreak, kExitBreak},
        NothingToRescue{"the break key after a load from the menu", " 2\rold\r" + kBreak,
                        kExitBreak},
        NothingToRescue{"a fatal error after L has loaded over the notes",
                        kTwoNotes + "ly\rold\rsnodir/x\r", 1},
        NothingToRescue{"the break key after N discarded the notes", kTwoNotes + "ny\r" + kBreak,
                        kExitBreak},
        NothingToRescue{"the tune saved, then another loaded, then the first again",
                        kTwoNotes + "ssong\rly\rold\rly\rsong\r" + kBreak, kExitBreak}),
    nothingName);

// RESCUE.TUN, RESCUE1.TUN and RESCUE2.TUN are all taken in some way, so the search must arrive at
// RESCUE3.TUN without touching the others.
TEST(RescueTest, AnotherEndTakesTheNextFreeName) {
    Scenario first;
    first.terminal.type(kTwoNotes + kBreak);
    first.run();
    Scenario second;
    second.fileSystem.addFile("RESCUE.TUN", first.fileSystem.contents("RESCUE.TUN"));
    second.fileSystem.addSpecialFile("RESCUE1.TUN");     // a FIFO of that name is passed over
    second.fileSystem.addFile("rescue2.tun", "theirs");  // and so is another case of a name
    // One note at fret 1, unlike the first program's two, so that loading the wrong rescue file
    // would show in the rows.
    second.terminal.type(" 1\rx1\r" + kBreak);
    ASSERT_EQ(second.run(), RunEnd::programEnded);
    ASSERT_EQ(second.rescueFile(), std::optional<std::string>("RESCUE3.TUN"));
    EXPECT_EQ(second.fileSystem.contents("RESCUE.TUN"), first.fileSystem.contents("RESCUE.TUN"));
    EXPECT_EQ(second.fileSystem.contents("rescue2.tun"), "theirs");
    EXPECT_EQ(rowsLoaded(second.fileSystem.contents("RESCUE3.TUN"), "RESCUE3.TUN", "rescue3"),
              rowsAfter(" 1\rx1\r"));
}

TEST(RescueTest, ACurrentDirectoryThatCannotTakeItSendsItToTheStateDirectory) {
    Scenario s;
    s.fileSystem.setStateDirectory("/home/u/.local/state/plectra");
    // Only this relative path is refused; the same file name under the state directory can still
    // be opened. A refused open leads there and not to RESCUE1.TUN, as numbers are for names
    // already taken.
    s.fileSystem.failOpen("RESCUE.TUN", OpenStatus::accessDenied);
    s.terminal.type(kTwoNotes + kBreak);
    ASSERT_EQ(s.run(), RunEnd::programEnded);
    const std::string path = "/home/u/.local/state/plectra/RESCUE.TUN";
    ASSERT_EQ(s.rescueFile(), std::optional<std::string>(path));
    EXPECT_TRUE(s.fileSystem.hasDirectory("/home/u/.local/state/plectra"));
    // The name typed is the whole path without .TUN, because the file is not in the current
    // directory.
    EXPECT_EQ(rowsLoaded(s.fileSystem.contents(path), path, "/home/u/.local/state/plectra/rescue"),
              rowsAfter(kTwoNotes));
    EXPECT_EQ(rescueNotice(path),
              "plectra: the tune is kept in " + path +
                  "; to load it, choose 2 and type: /home/u/.local/state/plectra/rescue\n");
}

// Both places fail: the current directory is full and the state directory cannot be made.
TEST(RescueTest, WhenNoPlaceTakesItTheProgramStillEnds) {
    Scenario s;
    s.fileSystem.setStateDirectory("/state/plectra");
    s.fileSystem.refuseNewDirectories();
    s.fileSystem.failOpen("RESCUE.TUN", OpenStatus::diskFull);
    s.terminal.type(kTwoNotes + kBreak);
    ASSERT_EQ(s.run(), RunEnd::programEnded);
    // The failed rescue must not replace the status of the end that led to it.
    EXPECT_EQ(s.exitStatus(), kExitBreak);
    EXPECT_EQ(s.rescueFile(), std::nullopt);
    // No numbered name was tried either, nor an empty file left behind.
    EXPECT_TRUE(s.fileSystem.filePaths().empty());
}

// The name to type is the file name in lower case without .TUN; RESCUE12.TUN shows that a number
// of two digits is kept whole.
TEST(RescueTest, TheNoticeNamesTheFileAndTheNameToLoadItBy) {
    EXPECT_EQ(rescueNotice("RESCUE.TUN"),
              "plectra: the tune is kept in RESCUE.TUN; to load it, choose 2 and type: rescue\n");
    EXPECT_EQ(rescueNotice("RESCUE12.TUN"),
              "plectra: the tune is kept in RESCUE12.TUN; to load it, choose 2 and type: "
              "rescue12\n");
}

}  // namespace
}  // namespace plectra
