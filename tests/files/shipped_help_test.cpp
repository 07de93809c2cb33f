// The help file delivered with the program: made so that the field reader gives one field per
// line, in pages of exactly 20 fields with the end mark as the 20th field of the last page, and
// shown by the viewer page by page until it returns.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/program_end.h"
#include "files/file_commands.h"
#include "files/file_errors.h"
#include "files/text_file.h"
#include "testing/memory_file_system.h"
#include "testing/scripted_terminal.h"

namespace plectra {
namespace {

using testing::MemoryFileSystem;
using testing::rowTrimmed;
using testing::ScriptedTerminal;

// Lines that the viewer shows before it waits for a key. The page count and the row arithmetic in
// the viewer test rest on it, so the file and this number have to change together.
constexpr std::size_t kPageFields = 20;
constexpr std::size_t kScreenColumns = 80;

std::string shippedBytes() {
    // Binary mode keeps each CR LF as it is in the file; a text mode could turn it into LF on some
    // platforms and spoil the line end checks. A file that cannot be opened gives an empty string,
    // which SetUp reports.
    std::ifstream in(std::string(PLECTRA_SOURCE_DATA_DIR) + "/plectra.hlp", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of the file, each without its CR LF; the file must end with one.
std::vector<std::string> linesOf(const std::string& bytes) {
    // Empty lines are kept, since each counts as a row of a page. A last piece without CR LF is
    // dropped without a word: "a", CR LF, "b" gives only "a". The line end test is what catches
    // such a file.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class ShippedHelp : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes = shippedBytes();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to index
        // into an empty list of lines.
        ASSERT_FALSE(bytes.empty()) << "no help file at " << PLECTRA_SOURCE_DATA_DIR;
        lines = linesOf(bytes);
    }

    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(ShippedHelp, EveryLineEndsWithCrLf) {
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The two checks work as a pair: each CR needs an LF after it and each LF a CR before it.
        // The bounds tests come first in both conditions, so that a CR as the last byte or an LF
        // as the first fails and is not looked up outside the string.
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at byte " << i;
        }
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at byte " << i;
        }
    }
}

TEST_F(ShippedHelp, EachLineReadsAsOneFieldAndFitsARow) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": " + line;
        // At most 79 characters, which leaves the last column of the row free.
        EXPECT_LT(line.size(), kScreenColumns) << where;
        if (!line.empty()) {
            // A blank or a quotation mark in front, or a comma anywhere, could make the field
            // reader give something other than the whole line. Empty lines are left out because
            // front() needs a character.
            EXPECT_NE(line.front(), ' ') << where;
            EXPECT_NE(line.front(), '"') << where;
        }
        EXPECT_EQ(line.find(','), std::string::npos) << where;
        for (char c : line) {
            // Plain printable ASCII: the same on every code page, no TAB, no Ctrl-Z.
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E)
                << where << " holds byte " << static_cast<int>(static_cast<unsigned char>(c));
        }
    }
}

TEST_F(ShippedHelp, PagesOfTwentyLinesWithTheEndMarkOnlyLast) {
    ASSERT_FALSE(lines.empty());
    // Pages have no marks between them and are told apart only by counting, so a line added or
    // removed in one page shifts all the pages after it. Blank lines have to fill a page up to 20.
    EXPECT_EQ(lines.size() % kPageFields, 0u) << lines.size() << " lines";
    EXPECT_EQ(lines.back(), "~");
    // Stops before the last line, which must be the mark. Writing i + 1 on the left avoids
    // subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_NE(lines[i], "~") << "an end mark on line " << i + 1;
    }
}

TEST_F(ShippedHelp, FieldReaderGivesOneFieldPerLineAndNothingAfterTheEndMark) {
    MemoryFileSystem fileSystem;
    fileSystem.addFile("plectra.hlp", bytes);
    TextFiles files(fileSystem);
    files.openForReading(1, "plectra.hlp");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Stops at the first difference, because one line that splits into two fields would put
        // every later comparison out of step.
        ASSERT_EQ(files.readTextField(1), lines[i]) << "field " << i + 1;
    }
    try {
        // All the lines have been read by now, the end mark included, so one more read must fail
        // with the error for reading past the end. If it returns, the next line fails the test.
        files.readTextField(1);
        FAIL() << "a field after the end mark";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.errorNumber, errors::kInputPastEnd);
    }
}

TEST_F(ShippedHelp, NamesTheCommandsTheFilesAndThePlayCommand) {
    // Texts that the help has to contain somewhere, in exactly this spelling. A prompt or command
    // that is renamed in the program needs its entry here and in the help file changed as well. A
    // mention that is broken over two lines is not found.
    const std::vector<std::string> mentions{"(N)ew",
                                            "(S)ave",
                                            "(L)oad",
                                            "(Q)uit",
                                            "(H)elp",
                                            "(X) put note",
                                            "(M) cancel",
                                            "(P)rint zzt code",
                                            "save (Z)zt code",
                                            "sa(V)e tab",
                                            "(W)ait",
                                            "A to F",
                                            ".TUN",
                                            ".TAB",
                                            ".TXT",
                                            "#PLAY",
                                            "filename :",
                                            "sure (y/n)",
                                            "number ?",
                                            "Add to old file(y/n)",
                                            "octave 3",
                                            "fret 20"};
    for (const std::string& mention : mentions) {
        EXPECT_NE(bytes.find(mention), std::string::npos) << mention;
    }
}

TEST_F(ShippedHelp, ThePastingPageSplitsWithThePlectraZztToolAndNotByHand) {
    const std::size_t page = bytes.find("PUTTING THE CODE INTO A ZZT OBJECT");
    ASSERT_NE(page, std::string::npos);
    // Cuts the text from the page's title to the next "press any key", so that a mention on
    // another page does not count. If no such prompt follows, the length is larger than what is
    // left and substr gives the rest of the file.
    const std::string text = bytes.substr(page, bytes.find("press any key", page) - page);
    for (const char* mention : {"plectra-zzt split", "plectra-zzt check", "--no-end-line", "Alt+I",
                                "plectra-zzt zzm", "Alt+M", "--length"}) {
        EXPECT_NE(text.find(mention), std::string::npos) << mention;
    }
    // Counting signs before the cut is wrong after line A fret 20; the page does not teach it.
    EXPECT_EQ(bytes.find("Count the + and - signs"), std::string::npos);
}

TEST_F(ShippedHelp, ViewerShowsEveryPageAndReturnsAfterTheLast) {
    ASSERT_EQ(lines.size() % kPageFields, 0u);
    const std::size_t pages = lines.size() / kPageFields;
    ScriptedTerminal terminal;
    terminal.recordScreens(true);
    MemoryFileSystem fileSystem;
    fileSystem.addFile("plectra.hlp", bytes);
    TextFiles files(fileSystem);
    Console console(terminal);
    // One key for each page, the last one included. The keys are queued before the viewer starts,
    // since showHelp returns only when it has gone through the pages.
    for (std::size_t i = 0; i < pages; ++i) terminal.type(" ");

    showHelp(console, files);

    // No key left over and one recorded screen per page together show that the viewer waited
    // exactly once on each page. The screen count is asserted because the loops below index by
    // page.
    EXPECT_EQ(terminal.keysLeft(), 0u);
    ASSERT_EQ(terminal.shownAtWait().size(), pages);
    // The first page fills rows 1 to 20. Each later page is printed below the one before, the
    // text window of 24 rows scrolls, and the page stands on rows 4 to 23 under the last three
    // rows of the page before it.
    const auto expectRow = [&](const Screen& screen, int row, std::size_t line, std::size_t page) {
        // Trailing blanks are taken off the expected line because rowTrimmed takes them off the
        // row; on the screen they cannot be told from empty cells.
        std::string expected = lines[line];
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        EXPECT_EQ(rowTrimmed(screen, row), expected) << "page " << page + 1 << " row " << row;
    };
    for (int row = 1; row <= 20; ++row) {
        expectRow(terminal.shownAtWait()[0], row, static_cast<std::size_t>(row - 1), 0);
    }
    for (std::size_t page = 1; page < pages; ++page) {
        const Screen& screen = terminal.shownAtWait()[page];
        for (int row = 1; row <= 23; ++row) {
            // For the second page (page = 1) row 1 shows index 20 - 3 + 0 = 17, and row 3 shows
            // 19, the last line of the first page. Row 4 shows 20, where the new page begins, and
            // row 23 shows 39, where it ends.
            expectRow(screen, row, page * kPageFields - 3 + static_cast<std::size_t>(row - 1),
                      page);
        }
        EXPECT_EQ(rowTrimmed(screen, 24), "");
    }
    // The viewer opens the help as file number 1 and has to close it before it returns, so that
    // the number is free again.
    EXPECT_FALSE(files.isOpen(1));
}

}  // namespace
}  // namespace plectra
