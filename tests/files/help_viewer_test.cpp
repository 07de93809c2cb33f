// H: the help file in pages of 20 fields, a key after each page, the end mark "~" only as the
// 20th field of a page; and where the help file is found.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/program_end.h"
#include "files/file_commands.h"
#include "files/file_errors.h"
#include "files/help_viewer.h"
#include "files/text_file.h"
#include "testing/memory_file_system.h"
#include "testing/scenario.h"
#include "testing/scripted_terminal.h"

namespace plectra {
namespace {

using testing::MemoryFileSystem;
using testing::rowTrimmed;
using testing::ScriptedTerminal;
using testing::ScriptExhausted;

// The lines joined, each ended by CR LF.
std::string helpText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Lines "line 1" to "line n"; the last is replaced by the end mark when asked.
std::vector<std::string> numberedLines(int count, bool endMarkLast) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    if (endMarkLast) lines.back() = "~";
    return lines;
}

// A parameterised case's name as the test's name.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// How a run of the viewer ended.
struct Outcome {
    bool returned = false;          // showHelp came back to its caller
    bool keysRanOut = false;        // it waited for a key after the script
    std::optional<int> fatalError;  // the error number it raised
};

// The viewer on an in-memory screen and file system, with the help file in the current
// directory and a number of keys typed ahead.
struct Viewer {
    ScriptedTerminal terminal;
    MemoryFileSystem fileSystem;
    TextFiles files{fileSystem};
    Console console{terminal};

    Viewer() { terminal.recordScreens(true); }

    Outcome run(int keys) {
        for (int i = 0; i < keys; ++i) terminal.type("k");
        Outcome outcome;
        try {
            showHelp(console, files);
            outcome.returned = true;
        } catch (const ScriptExhausted&) {
            outcome.keysRanOut = true;
        } catch (const FatalError& error) {
            outcome.fatalError = error.errorNumber;
        }
        return outcome;
    }

    // The screen as it stood at the n-th key wait (1-based).
    const Screen& atWait(std::size_t n) const { return terminal.shownAtWait().at(n - 1); }
};

TEST(HelpViewer, TwentyLinesEndingInTheEndMarkAreOnePage) {
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(numberedLines(20, true)));
    // Something on the screen before, and colours that the viewer must keep.
    v.console.printText("old text");
    v.console.setColours(3, 0);

    const Outcome outcome = v.run(1);

    ASSERT_TRUE(outcome.returned);
    EXPECT_EQ(v.terminal.waitCount(), 1);
    EXPECT_EQ(v.terminal.keysLeft(), 0u);
    const Screen& page = v.atWait(1);
    for (int row = 1; row <= 19; ++row) {
        EXPECT_EQ(rowTrimmed(page, row), "line " + std::to_string(row)) << "row " << row;
    }
    EXPECT_EQ(rowTrimmed(page, 20), "~");
    for (int row = 21; row <= 25; ++row) EXPECT_EQ(rowTrimmed(page, row), "") << "row " << row;
    EXPECT_EQ(page.cursorRow, 21);
    EXPECT_EQ(page.cursorColumn, 1);
    // No colour is set: the text is in the colours that were in force.
    EXPECT_EQ(page.at(1, 1).attribute.foreground(), 3);
    EXPECT_EQ(v.console.colours().foreground(), 3);
    // The file is closed again.
    EXPECT_FALSE(v.files.isOpen(1));
    EXPECT_EQ(v.fileSystem.openHandles(), 0u);
}

TEST(HelpViewer, WaitsForTheKeyAfterThePageBeforeReturning) {
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(numberedLines(20, true)));
    const Outcome outcome = v.run(0);
    EXPECT_TRUE(outcome.keysRanOut);
    EXPECT_EQ(rowTrimmed(v.atWait(1), 20), "~");
}

TEST(HelpViewer, SecondPageIsPrintedBelowTheFirstAndTheScreenScrolls) {
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(numberedLines(40, true)));

    const Outcome outcome = v.run(3);

    ASSERT_TRUE(outcome.returned);
    EXPECT_EQ(v.terminal.waitCount(), 2);
    EXPECT_EQ(v.terminal.keysLeft(), 1u);  // the third key is left for the editor
    const Screen& first = v.atWait(1);
    for (int row = 1; row <= 20; ++row) {
        EXPECT_EQ(rowTrimmed(first, row), "line " + std::to_string(row)) << "row " << row;
    }
    EXPECT_EQ(rowTrimmed(first, 21), "");
    // 40 rows printed into a text window of 24: the window scrolled 17 times, so row r shows
    // line r + 17, the end mark stands on row 23 and the cursor on row 24.
    const Screen& second = v.atWait(2);
    for (int row = 1; row <= 22; ++row) {
        EXPECT_EQ(rowTrimmed(second, row), "line " + std::to_string(row + 17)) << "row " << row;
    }
    EXPECT_EQ(rowTrimmed(second, 23), "~");
    EXPECT_EQ(rowTrimmed(second, 24), "");
    EXPECT_EQ(second.cursorRow, 24);
}

TEST(HelpViewer, PagesAreCountedInFieldsNotLines) {
    // "one,two,three" gives three fields: 18 lines are then 20 fields, the end mark the 20th.
    std::vector<std::string> lines = numberedLines(18, true);
    lines[2] = "one,two,three";
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(lines));

    const Outcome outcome = v.run(1);

    ASSERT_TRUE(outcome.returned);
    const Screen& page = v.atWait(1);
    EXPECT_EQ(rowTrimmed(page, 2), "line 2");
    EXPECT_EQ(rowTrimmed(page, 3), "one");
    EXPECT_EQ(rowTrimmed(page, 4), "two");
    EXPECT_EQ(rowTrimmed(page, 5), "three");
    EXPECT_EQ(rowTrimmed(page, 6), "line 4");
    EXPECT_EQ(rowTrimmed(page, 20), "~");
}

TEST(HelpViewer, TwoCommasMoveTheEndMarkOffItsPlace) {
    // The same two commas in a file of 20 lines push the "~" to field 22: it is printed like
    // any other field, and the file ends before a 20th field of the second page.
    std::vector<std::string> lines = numberedLines(20, true);
    lines[2] = "one,two,three";
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(lines));

    const Outcome outcome = v.run(5);

    EXPECT_EQ(outcome.fatalError, errors::kInputPastEnd);
    EXPECT_EQ(v.terminal.waitCount(), 1);
    const Screen& page = v.atWait(1);
    EXPECT_EQ(rowTrimmed(page, 20), "line 18");
    // After the key, lines 19 and the "~" were printed before the read past the end.
    EXPECT_EQ(rowTrimmed(v.console.screen(), 21), "line 19");
    EXPECT_EQ(rowTrimmed(v.console.screen(), 22), "~");
}

struct EndMarkCase {
    std::string name;
    std::string twentiethLine;
    int pages;  // pages shown before the viewer returns
};

// Names the case in failure messages.
void PrintTo(const EndMarkCase& c, std::ostream* os) {
    *os << c.name;
}

class EndMark : public ::testing::TestWithParam<EndMarkCase> {};

TEST_P(EndMark, OnlyTheExactEndMarkAsTwentiethFieldEndsTheViewer) {
    const EndMarkCase& c = GetParam();
    std::vector<std::string> lines = numberedLines(40, true);
    lines[19] = c.twentiethLine;
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(lines));

    const Outcome outcome = v.run(2);

    ASSERT_TRUE(outcome.returned);
    EXPECT_EQ(v.terminal.waitCount(), c.pages);
    EXPECT_EQ(v.terminal.keysLeft(), static_cast<std::size_t>(2 - c.pages));
}

INSTANTIATE_TEST_SUITE_P(HelpViewer, EndMark,
                         ::testing::Values(EndMarkCase{"end_mark", "~", 1},
                                           // Leading blanks are skipped by the field reader.
                                           EndMarkCase{"leading_blanks", "   ~", 1},
                                           // A trailing blank belongs to the field.
                                           EndMarkCase{"trailing_blank", "~ ", 2},
                                           EndMarkCase{"two_tildes", "~~", 2},
                                           EndMarkCase{"quoted_end_mark", "\"~\"", 1},
                                           EndMarkCase{"other_text", "the end", 2}),
                         caseName<EndMarkCase>);

TEST(HelpViewer, EndMarkTrailedByABlankIsPrintedAndTheViewerGoesOn) {
    std::vector<std::string> lines = numberedLines(40, true);
    lines[19] = "~ ";
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(lines));

    ASSERT_TRUE(v.run(2).returned);
    EXPECT_EQ(testing::rowText(v.atWait(1), 20).substr(0, 2), "~ ");
}

TEST(HelpViewer, EndMarkBeforeTheTwentiethFieldIsAnOrdinaryRow) {
    std::vector<std::string> lines = numberedLines(40, true);
    lines[9] = "~";
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(lines));

    ASSERT_TRUE(v.run(2).returned);
    EXPECT_EQ(v.terminal.waitCount(), 2);
    EXPECT_EQ(rowTrimmed(v.atWait(1), 10), "~");
}

TEST(HelpViewer, EmptyLinesAndBlankLinesAreEmptyRowsOfOneFieldEach) {
    std::vector<std::string> lines = numberedLines(20, true);
    lines[1] = "";
    lines[2] = "     ";
    lines[3] = "   indented";
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(lines));

    ASSERT_TRUE(v.run(1).returned);
    const Screen& page = v.atWait(1);
    EXPECT_EQ(rowTrimmed(page, 1), "line 1");
    EXPECT_EQ(rowTrimmed(page, 2), "");
    EXPECT_EQ(rowTrimmed(page, 3), "");
    EXPECT_EQ(rowTrimmed(page, 4), "indented");
    EXPECT_EQ(rowTrimmed(page, 5), "line 5");
    EXPECT_EQ(rowTrimmed(page, 20), "~");
}

TEST(HelpViewer, LongFieldTakesMoreThanOneRow) {
    std::vector<std::string> lines = numberedLines(20, true);
    lines[0] = std::string(100, 'x');
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(lines));

    ASSERT_TRUE(v.run(1).returned);
    const Screen& page = v.atWait(1);
    EXPECT_EQ(rowTrimmed(page, 1), std::string(80, 'x'));
    EXPECT_EQ(rowTrimmed(page, 2), std::string(20, 'x'));
    EXPECT_EQ(rowTrimmed(page, 3), "line 2");
    EXPECT_EQ(rowTrimmed(page, 21), "~");
}

TEST(HelpViewer, NoHelpFileIsErrorFiftyThreeAfterTheScreenWasCleared) {
    Viewer v;
    v.console.printText("old text");

    const Outcome outcome = v.run(1);

    EXPECT_EQ(outcome.fatalError, errors::kFileNotFound);
    EXPECT_EQ(v.terminal.waitCount(), 0);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(rowTrimmed(v.console.screen(), row), "") << "row " << row;
    }
    EXPECT_EQ(v.console.screen().cursorRow, 1);
    // The name looked for last is the help file in the current directory.
    ASSERT_FALSE(v.fileSystem.openedForReading().empty());
    EXPECT_EQ(v.fileSystem.openedForReading().back(), "PLECTRA.HLP");
}

struct MissingEndCase {
    std::string name;
    std::string bytes;
    int keysBeforeError;         // pages shown (key waits) before the read past the end
    std::string lastRowPrinted;  // the last row printed before the error
    int lastRow;                 // where it stands on the screen
};

// Names the case in failure messages.
void PrintTo(const MissingEndCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingEnd : public ::testing::TestWithParam<MissingEndCase> {};

TEST_P(MissingEnd, ReadingPastTheEndIsErrorSixtyTwoAfterTheRowsReadBeforeIt) {
    const MissingEndCase& c = GetParam();
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", c.bytes);

    const Outcome outcome = v.run(5);

    EXPECT_EQ(outcome.fatalError, errors::kInputPastEnd);
    EXPECT_EQ(v.terminal.waitCount(), c.keysBeforeError);
    EXPECT_EQ(rowTrimmed(v.console.screen(), c.lastRow), c.lastRowPrinted);
    EXPECT_EQ(rowTrimmed(v.console.screen(), c.lastRow + 1), "");
}

INSTANTIATE_TEST_SUITE_P(
    HelpViewer, MissingEnd,
    ::testing::Values(
        MissingEndCase{"empty_file", "", 0, "", 1},
        MissingEndCase{"too_few_lines", helpText(numberedLines(7, false)), 0, "line 7", 7},
        MissingEndCase{"too_few_lines_ending_in_end_mark", helpText(numberedLines(7, true)), 0, "~",
                       7},
        MissingEndCase{"no_end_mark", helpText(numberedLines(25, false)), 1, "line 25", 23},
        MissingEndCase{"end_mark_on_line_19", helpText(numberedLines(19, true)) + "x\r\n", 1, "x",
                       20},
        // A last line without CR LF still reads; the field after it does not.
        MissingEndCase{"last_line_without_line_end", "a\r\nb", 0, "b", 2},
        // Ctrl-Z ends the text as the end of the file does.
        MissingEndCase{
            "ctrl_z_before_the_end_mark",
            helpText(numberedLines(3, false)) + "\x1A" + helpText(numberedLines(20, true)), 0,
            "line 3", 3}),
    caseName<MissingEndCase>);

TEST(HelpViewer, NothingAfterTheEndMarkIsRead) {
    // A quote opened after the end mark would swallow the rest of the file, and a line of
    // blanks at the very end would be error 62: neither is reached.
    Viewer v;
    v.fileSystem.addFile("PLECTRA.HLP", helpText(numberedLines(20, true)) + "\"open quote\r\n   ");
    ASSERT_TRUE(v.run(1).returned);
    EXPECT_EQ(v.terminal.waitCount(), 1);
}

TEST(HelpViewer, ShowsALowerCaseHelpFileOfTheCurrentDirectory) {
    Viewer v;
    v.fileSystem.addFile("plectra.hlp", helpText(numberedLines(20, true)));
    ASSERT_TRUE(v.run(1).returned);
    EXPECT_EQ(rowTrimmed(v.atWait(1), 1), "line 1");
}

// --- Where the help file is found -------------------------------------------------------

struct SearchCase {
    std::string name;
    std::vector<std::string> filesPresent;
    std::string found;
};

const std::vector<std::string> kDirectories{"", "/opt/plectra/share/plectra", "/src/data"};

// Names the case in failure messages.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class HelpSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(HelpSearch, TakesTheFirstDirectoryThatHoldsTheHelpFile) {
    const SearchCase& c = GetParam();
    MemoryFileSystem fileSystem;
    fileSystem.addDirectory("/opt/plectra/share/plectra");
    fileSystem.addDirectory("/src/data");
    for (const std::string& path : c.filesPresent) fileSystem.addFile(path, "~\r\n");
    EXPECT_EQ(findHelpFile(fileSystem, kDirectories), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    HelpViewer, HelpSearch,
    ::testing::Values(
        SearchCase{"none_anywhere", {}, "plectra.hlp"},
        SearchCase{"current_directory_capitalised", {"PLECTRA.HLP"}, "plectra.hlp"},
        SearchCase{"current_directory_lower_case", {"plectra.hlp"}, "plectra.hlp"},
        SearchCase{
            "current_directory_wins",
            {"PLECTRA.HLP", "/opt/plectra/share/plectra/plectra.hlp", "/src/data/plectra.hlp"},
            "plectra.hlp"},
        SearchCase{"installed_before_source",
                   {"/opt/plectra/share/plectra/plectra.hlp", "/src/data/plectra.hlp"},
                   "/opt/plectra/share/plectra/plectra.hlp"},
        SearchCase{"installed_capitalised",
                   {"/opt/plectra/share/plectra/PLECTRA.HLP"},
                   "/opt/plectra/share/plectra/plectra.hlp"},
        SearchCase{"source_tree_last", {"/src/data/plectra.hlp"}, "/src/data/plectra.hlp"},
        // Two entries that differ only in case: the file layer can open neither by this name.
        SearchCase{"two_cases_in_the_current_directory",
                   {"Plectra.hlp", "plectra.HLP", "/src/data/plectra.hlp"},
                   "/src/data/plectra.hlp"},
        SearchCase{
            "other_names_do_not_count",
            {"plectra.hlp.bak", "help.txt", "/opt/plectra/share/plectra.hlp", "/src/plectra.hlp"},
            "plectra.hlp"},
        SearchCase{"a_subdirectory_is_not_searched",
                   {"data/plectra.hlp", "/src/data/more/plectra.hlp"},
                   "plectra.hlp"}),
    caseName<SearchCase>);

TEST(HelpSearchDirectories, DirectoriesEndingInASlashAndOverlongOnesAreHandled) {
    MemoryFileSystem fileSystem;
    const std::string deep = "/" + std::string(250, 'd');
    fileSystem.addFile(deep + "/plectra.hlp", "~\r\n");
    // What the file layer would open once the path is cut to 255 characters.
    fileSystem.addFile((deep + "/PLECTRA.HLP").substr(0, 255), "~\r\n");
    fileSystem.addFile("/usr/share/plectra/plectra.hlp", "~\r\n");
    // A path the file layer would cut to 255 characters is passed over.
    EXPECT_EQ(findHelpFile(fileSystem, {"", deep, "/usr/share/plectra/"}),
              "/usr/share/plectra/plectra.hlp");
    EXPECT_EQ(findHelpFile(fileSystem, {}), "plectra.hlp");
}

// No directory of the machine the program was built on is searched: only the current
// directory and, when the executable's own place can be told, the data directory beside it.
TEST(HelpSearchDirectories, AreTheCurrentOneThenTheOneBesideTheExecutable) {
    MemoryFileSystem unknownPlace;
    EXPECT_EQ(helpDirectories(unknownPlace), std::vector<std::string>{""});

    MemoryFileSystem installed;
    installed.setInstalledDataDirectory("/opt/plectra/bin/../share/plectra");
    EXPECT_EQ(helpDirectories(installed),
              (std::vector<std::string>{"", "/opt/plectra/bin/../share/plectra"}));
}

// The viewer itself follows the search: the file beside the executable is shown when the
// current directory has none, and the current directory's own file wins.
TEST(HelpViewer, ShowsTheHelpFileOfTheFirstDirectoryThatHasOne) {
    const std::string beside = "/opt/plectra/bin/../share/plectra";
    const auto page = [](const std::string& first) {
        std::vector<std::string> lines = numberedLines(20, true);
        lines[0] = first;
        return helpText(lines);
    };
    struct Placement {
        bool inCurrent;
        bool besideExecutable;
        std::string shown;
    };
    const std::vector<Placement> placements{
        {true, true, "current"}, {false, true, "installed"}, {true, false, "current"}};
    for (const Placement& placement : placements) {
        Viewer v;
        v.fileSystem.setInstalledDataDirectory(beside);
        v.fileSystem.addDirectory(beside);
        if (placement.inCurrent) v.fileSystem.addFile("plectra.hlp", page("current"));
        if (placement.besideExecutable) {
            v.fileSystem.addFile(beside + "/plectra.hlp", page("installed"));
        }
        ASSERT_TRUE(v.run(1).returned) << placement.shown;
        EXPECT_EQ(rowTrimmed(v.atWait(1), 1), placement.shown);
    }
}

// --- From the editor's H key ----------------------------------------------------------

TEST(HelpFromTheEditor, ShowsThePagesAndDrawsTheEditorAgain) {
    testing::Scenario s;
    s.fileSystem.addFile("PLECTRA.HLP", helpText(numberedLines(40, true)));
    s.terminal.recordScreens(true);
    s.terminal.type("H");   // upper case runs the same command
    s.terminal.type("  ");  // one key for each page

    ASSERT_EQ(s.runEditor(), testing::RunEnd::scriptRanOut);

    // Waits: the editor, page 1, page 2, the editor again.
    const auto& shown = s.terminal.shownAtWait();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(rowTrimmed(shown[1], 1), "line 1");
    EXPECT_EQ(rowTrimmed(shown[2], 23), "~");
    EXPECT_EQ(rowTrimmed(shown[3], 3).substr(0, 1), "A");
    EXPECT_NE(s.row(14).find("Zzt code : #PLAY"), std::string::npos) << s.rowUtf8(14);
    EXPECT_EQ(s.fileSystem.openHandles(), 0u);
}

TEST(HelpFromTheEditor, MissingHelpFileEndsTheProgramWithTheFatalErrorReport) {
    testing::Scenario s;
    s.terminal.type("h");

    ASSERT_EQ(s.runEditor(), testing::RunEnd::programEnded);

    EXPECT_EQ(s.exitStatus(), kExitFatalError);
    // The screen was cleared before the open failed: the report stands alone at the top.
    EXPECT_EQ(s.row(1), "");
    EXPECT_EQ(s.row(2), "Error 53 at pgm-ctr: " + std::to_string(locations::kOpenForReading));
    for (int row = 3; row <= 25; ++row) EXPECT_EQ(s.row(row), "") << "row " << row;
}

TEST(HelpFromTheEditor, HelpFileWithoutEndMarkEndsTheProgramAfterItsRows) {
    testing::Scenario s;
    s.fileSystem.addFile("PLECTRA.HLP", helpText(numberedLines(5, false)));
    s.terminal.type("h");

    ASSERT_EQ(s.runEditor(), testing::RunEnd::programEnded);

    EXPECT_EQ(s.exitStatus(), kExitFatalError);
    EXPECT_EQ(s.row(5), "line 5");
    EXPECT_EQ(s.row(7), "Error 62 at pgm-ctr: " + std::to_string(locations::kReadField));
    EXPECT_EQ(s.fileSystem.openHandles(), 0u);
}

}  // namespace
}  // namespace plectra
