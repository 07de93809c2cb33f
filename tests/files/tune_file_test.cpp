// S and L: the tune file written byte for byte, read back, and its failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "console/program_end.h"
#include "files/file_commands.h"
#include "files/file_errors.h"
#include "files/tune_file.h"
#include "testing/memory_file_system.h"
#include "testing/scripted_terminal.h"
#include "tune/tune_errors.h"

namespace plectra {
namespace {

using testing::MemoryFileSystem;
using testing::rowText;
using testing::ScriptedTerminal;

// One cell of tab line, a single byte in the console's code page. It is not valid UTF-8 by itself,
// which is why the byte is written as an escape and one test converts its text before comparing.
const std::string kLine = "\xC4";

// Bytes of the lines of a tune file.
std::string numberLine(int value) {
    // A non-negative number gets a space where the minus sign would stand, and every number is
    // followed by a space. So 3 becomes " 3 \r\n", five bytes, and -3 also takes five.
    return (value < 0 ? "" : " ") + std::to_string(value) + " \r\n";
}
std::string textLine(const std::string& text) {
    return text + "\r\n";
}

// Counts line ends rather than lines, so bytes after the last "\r\n" add nothing and empty text
// lines still count. The search resumes two bytes on, just past the pair it found.
std::size_t lineCount(const std::string& bytes) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
         at = bytes.find("\r\n", at + 2)) {
        ++count;
    }
    return count;
}

// The tune right after New, set field by field.
TuneState afterNew() {
    // nextColumn 1 means that a save still writes one column, an empty one. All else keeps the
    // values of a default TuneState, which the load tests also use as the state at program start.
    TuneState tune;
    tune.nextColumn = 1;
    tune.currentLine = 6;
    return tune;
}

// After New, one note on line A at fret 3, line A still selected.
TuneState oneNoteOnLineA() {
    TuneState tune = afterNew();
    tune.fretGrid(1, 1) = 3;
    // Fills all six cells of column 1 first; the note's own cell is overwritten with "3"
    // afterwards, so the two steps can't be swapped.
    for (int line = 1; line <= kTabLines; ++line)
        tune.cellGrid(1, static_cast<float>(line)) = kLine;
    tune.cellGrid(1, 1) = "3";
    tune.codeSnapshots[1] = "";
    tune.codeText = "++g";
    tune.noteOctave = 2;
    tune.runningOctave = 2;
    // A save writes columns 1 to nextColumn inclusive, so with 2 here the file holds the note's
    // column and the empty one after it.
    tune.nextColumn = 2;
    tune.currentLine = 1;
    return tune;
}

// Thirty notes, the 30th in column 30; frets left on other lines by earlier notes too.
TuneState thirtyNotes() {
    TuneState tune = afterNew();
    for (int column = 1; column <= kTabColumns; ++column) {
        const auto c = static_cast<float>(column);
        const int line = 1 + column % kTabLines;
        const int fret = column % 21;
        for (int l = 1; l <= kTabLines; ++l) tune.cellGrid(c, static_cast<float>(l)) = kLine;
        tune.cellGrid(c, static_cast<float>(line)) = std::to_string(fret);
        tune.fretGrid(c, static_cast<float>(line)) = static_cast<float>(fret);
        // The leftover fret sits two lines further round than the note, so it can't overwrite the
        // note's fret. Its cell still shows the plain line, so fret and text disagree there and
        // both must survive the file.
        tune.fretGrid(c, static_cast<float>(1 + (column + 2) % kTabLines)) = 20;
        // The snapshot holds the code text as it was before this column's note, so it must be
        // taken before the text grows in the next step.
        tune.codeSnapshots[c] = tune.codeText;
        tune.codeText += column % 2 == 0 ? "+c#" : "-a";
    }
    // Column 30 is already filled, and nextColumn stays at 30 rather than 31, so the last column
    // written is a full one.
    tune.nextColumn = 30;
    tune.noteOctave = 3;
    tune.runningOctave = 1;
    tune.currentLine = 4;
    return tune;
}

// The 29 lines of the one-note example.
std::string oneNoteFile() {
    std::string bytes = numberLine(2) + textLine("++g") + numberLine(2) + numberLine(2);
    bytes += numberLine(3) + textLine("3");
    for (int line = 2; line <= 6; ++line) bytes += numberLine(0) + textLine(kLine);
    for (int line = 1; line <= 6; ++line) bytes += numberLine(0) + textLine("");
    return bytes + numberLine(1);
}

// Every field that the tune file holds, for the columns 1 to count.
void expectSameFileFields(const TuneState& actual, const TuneState& expected) {
    // Snapshots, append state and the last names are left out because the file doesn't hold them;
    // tests that care about those check them separately.
    EXPECT_EQ(actual.nextColumn, expected.nextColumn);
    EXPECT_EQ(actual.codeText, expected.codeText);
    EXPECT_EQ(actual.noteOctave, expected.noteOctave);
    EXPECT_EQ(actual.runningOctave, expected.runningOctave);
    EXPECT_EQ(actual.currentLine, expected.currentLine);
    // The range comes from the expected tune, so cells beyond its nextColumn may differ without
    // failing here.
    for (int column = 1; column <= static_cast<int>(expected.nextColumn); ++column) {
        for (int line = 1; line <= kTabLines; ++line) {
            const auto c = static_cast<float>(column);
            const auto l = static_cast<float>(line);
            EXPECT_EQ(actual.fretGrid(c, l), expected.fretGrid(c, l)) << column << "," << line;
            EXPECT_EQ(actual.cellGrid(c, l), expected.cellGrid(c, l)) << column << "," << line;
        }
    }
}

class TuneFileTest : public ::testing::Test {
  protected:
    // The name and Enter are queued before the command runs, since the command reads them from the
    // scripted terminal while it prompts.
    void save(TuneState& tune, const std::string& name) {
        terminal.type(name + "\r");
        saveTune(tune, console, files);
    }
    void load(TuneState& tune, const std::string& name) {
        terminal.type(name + "\r");
        loadTune(tune, console, files);
    }
    // The error number the command stops with, or 0.
    template <typename Command>
    int errorOf(Command command) {
        // Only FatalError is caught; any other exception goes on to fail the test. The error is
        // copied into lastError so its location can be checked later, and lastError keeps its old
        // value when the command succeeds.
        try {
            command();
        } catch (const FatalError& error) {
            lastError = error;
            return error.errorNumber;
        }
        return 0;
    }

    // The order of these members matters: console is built on terminal and files on fileSystem, so
    // each must be declared after the object it is given.
    ScriptedTerminal terminal;
    Console console{terminal};
    MemoryFileSystem fileSystem;
    TextFiles files{fileSystem};
    FatalError lastError;
};

TEST_F(TuneFileTest, ATuneSavedRightAfterNewIs17LinesOf64Bytes) {
    TuneState tune = afterNew();
    save(tune, "song");
    ASSERT_TRUE(fileSystem.hasFile("SONG.TUN"));
    const std::string bytes = fileSystem.contents("SONG.TUN");
    // The size adds up as 5 + 2 + 5 + 5 for the header, 6 × 7 for the empty column and 5 for the
    // selected line, 64 in all.
    std::string expected = numberLine(1) + textLine("") + numberLine(0) + numberLine(0);
    for (int line = 1; line <= 6; ++line) expected += numberLine(0) + textLine("");
    expected += numberLine(6);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(lineCount(bytes), 17u);
    EXPECT_EQ(bytes.size(), 64u);
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"SONG.TUN"});
    EXPECT_EQ(fileSystem.openHandles(), 0u);
}

TEST_F(TuneFileTest, OneNoteOnLineAAtFret3Gives29Lines) {
    TuneState tune = oneNoteOnLineA();
    save(tune, "example");
    const std::string bytes = fileSystem.contents("EXAMPLE.TUN");
    EXPECT_EQ(lineCount(bytes), 29u);
    EXPECT_EQ(bytes.substr(0, 5), "\x20\x32\x20\r\n");
    EXPECT_EQ(testing::toUtf8(bytes), testing::toUtf8(oneNoteFile()));
}

TEST_F(TuneFileTest, ThirtyNotesGive365LinesEndingWithColumn30) {
    TuneState tune = thirtyNotes();
    save(tune, "long");
    const std::string bytes = fileSystem.contents("LONG.TUN");
    EXPECT_EQ(lineCount(bytes), 365u);
    // Column 30 carries fret 9 on line 1 + 30 % 6 = line A, and 20 on line 3; then line D.
    std::string column30;
    for (int line = 1; line <= 6; ++line) {
        const bool noteLine = line == 1;
        column30 += numberLine(noteLine ? 9 : (line == 3 ? 20 : 0));
        column30 += textLine(noteLine ? "9" : kLine);
    }
    const std::string tail = column30 + numberLine(4);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST_F(TuneFileTest, SaveAsksForTheNameInTheBoxAndEndsInGreyOnBlack) {
    TuneState tune = afterNew();
    save(tune, "song");
    const Screen& screen = console.screen();
    // The expected text is split after \xBA because a hex escape takes in every hex digit that
    // follows, and the f of "filename" is one.
    EXPECT_EQ(rowText(screen, 11).substr(29, 17),
              "\xBA"
              "filename :? song");
    EXPECT_EQ(screen.at(11, 31).attribute, Attribute::make(14, 4, false));
    EXPECT_EQ(console.colours(), Attribute::make(7, 0, false));
    EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(TuneFileTest, SavingChangesNoFieldAndReplacesAnOldFileWithoutAQuestion) {
    // The old file is far longer than the new one, so any bytes left over from it would show up in
    // the comparison.
    fileSystem.addFile("SONG.TUN", std::string(5000, 'o'));
    TuneState tune = oneNoteOnLineA();
    tune.codeSnapshots[1] = "kept";
    tune.appendAnswer = "y";
    // Unlike a load, a save leaves the snapshots and the append answer alone.
    save(tune, "song");
    EXPECT_EQ(fileSystem.contents("SONG.TUN"), oneNoteFile());
    expectSameFileFields(tune, oneNoteOnLineA());
    EXPECT_EQ(tune.codeSnapshots[1], "kept");
    EXPECT_EQ(tune.appendAnswer, "y");
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"SONG.TUN"});
}

TEST_F(TuneFileTest, LoadingAndSavingUnderAnotherNameGivesTheSameBytes) {
    // A file as the program writes it, with frets left behind on lines that show "─".
    TuneState original = thirtyNotes();
    save(original, "first");
    const std::string first = fileSystem.contents("FIRST.TUN");
    TuneState tune;
    load(tune, "first");
    save(tune, "second");
    EXPECT_EQ(fileSystem.contents("SECOND.TUN"), first);

    fileSystem.addFile("EXAMPLE.TUN", oneNoteFile());
    TuneState other;
    load(other, "example");
    save(other, "copy");
    EXPECT_EQ(fileSystem.contents("COPY.TUN"), oneNoteFile());
}

TEST_F(TuneFileTest, SaveThenLoadGivesBackEveryFieldTheFileHolds) {
    for (const TuneState& saved : {afterNew(), oneNoteOnLineA(), thirtyNotes()}) {
        TuneState source = saved;
        save(source, "trip");
        TuneState loaded;
        load(loaded, "trip");
        expectSameFileFields(loaded, saved);
    }
}

// The same file under a name already made: the bytes that S writes and the fields that L reads,
// with no prompt and nothing on the screen.
TEST_F(TuneFileTest, SavingAndLoadingByNameAreSAndLWithoutThePrompt) {
    for (const TuneState& saved : {afterNew(), oneNoteOnLineA(), thirtyNotes()}) {
        TuneState prompted = saved;
        save(prompted, "asked");
        // The by-name calls take the full name with its extension, where the prompt takes "asked"
        // and adds it. Both end up under an upper-case name.
        saveTuneFile(saved, files, "named.tun");
        EXPECT_EQ(fileSystem.contents("NAMED.TUN"), fileSystem.contents("ASKED.TUN"));
        EXPECT_EQ(tuneFileBytes(saved), fileSystem.contents("ASKED.TUN"));

        TuneState loaded;
        loaded.codeSnapshots[3] = "another tune's";
        loadTuneFile(loaded, files, "Named.Tun");
        expectSameFileFields(loaded, saved);
        EXPECT_EQ(loaded.codeSnapshots[3], "");
        EXPECT_FALSE(files.isOpen(1));
    }
    // "asked" plus Enter is six keys, for each of three tunes; the saves and loads by name must
    // not wait for a key.
    EXPECT_EQ(terminal.waitCount(), 3 * 6);  // the keys of the prompted saves only
    EXPECT_THROW(loadTuneFile(*std::make_unique<TuneState>(), files, "none.tun"), FatalError);
}

TEST_F(TuneFileTest, LoadAsksForTheNameAndTypedCaseDoesNotMatter) {
    fileSystem.addFile("EXAMPLE.TUN", oneNoteFile());
    TuneState tune;
    load(tune, "ExAmPlE");
    EXPECT_EQ(tune.codeText, "++g");
    EXPECT_EQ(rowText(console.screen(), 11).substr(29, 20),
              "\xBA"
              "filename :? ExAmPlE");
    EXPECT_EQ(console.colours(), Attribute::make(7, 0, false));
    EXPECT_EQ(fileSystem.openHandles(), 0u);
}

TEST_F(TuneFileTest, AFileMadeByAnotherProgramUnderALowerCaseNameLoads) {
    fileSystem.addFile("song.tun", oneNoteFile());
    TuneState tune;
    load(tune, "song");
    EXPECT_EQ(tune.nextColumn, 2);
    EXPECT_EQ(tune.codeText, "++g");
    // Saving under the same name replaces that file rather than adding "SONG.TUN".
    tune.currentLine = 3;
    save(tune, "SONG");
    // A file is matched without regard to case, and the replacement keeps the spelling of the name
    // already on the disk.
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"song.tun"});
}

TEST_F(TuneFileTest, ALoadFromTheMainMenuLeavesOtherFieldsAtStartValues) {
    fileSystem.addFile("EXAMPLE.TUN", oneNoteFile());
    TuneState tune;  // as at program start, no New before the load
    load(tune, "example");
    expectSameFileFields(tune, oneNoteOnLineA());
    const TuneState start;
    for (int column = 0; column <= kMaxColumnIndex; ++column) {
        const auto c = static_cast<float>(column);
        EXPECT_EQ(tune.codeSnapshots[c], "");
        for (int line = 0; line <= kTabLines; ++line) {
            if (column >= 1 && column <= 2 && line >= 1) continue;
            EXPECT_EQ(tune.fretGrid(c, static_cast<float>(line)), 0) << column << "," << line;
            EXPECT_EQ(tune.cellGrid(c, static_cast<float>(line)), "") << column << "," << line;
        }
    }
    EXPECT_EQ(tune.appendBuffer, start.appendBuffer);
    EXPECT_EQ(tune.appendCount, 0);
    EXPECT_EQ(tune.appendAnswer, "");
    EXPECT_EQ(tune.lastTabName, "");
    EXPECT_EQ(tune.lastCodeName, "");
}

TEST_F(TuneFileTest, ALoadFromTheEditorKeepsHiddenColumnsAndEmptiesSnapshotsAndAppendState) {
    fileSystem.addFile("EXAMPLE.TUN", oneNoteFile());
    TuneState tune = thirtyNotes();
    tune.appendBuffer = {"", "old line", "*"};
    tune.appendCount = 2;
    tune.appendAnswer = "y";
    tune.lastTabName = "tab";
    tune.lastCodeName = "code";
    const TuneState before = tune;
    load(tune, "example");
    expectSameFileFields(tune, oneNoteOnLineA());
    // The file holds two columns, so columns 3 to 30 keep what the previous tune left in them.
    for (int column = 3; column <= kTabColumns; ++column) {
        for (int line = 1; line <= kTabLines; ++line) {
            const auto c = static_cast<float>(column);
            const auto l = static_cast<float>(line);
            EXPECT_EQ(tune.fretGrid(c, l), before.fretGrid(c, l));
            EXPECT_EQ(tune.cellGrid(c, l), before.cellGrid(c, l));
        }
    }
    for (int column = 0; column <= kMaxColumnIndex; ++column) {
        EXPECT_EQ(tune.codeSnapshots[static_cast<float>(column)], "") << column;
    }
    // The answer and the count are reset while the buffer keeps its old lines.
    EXPECT_EQ(tune.appendAnswer, "");
    EXPECT_EQ(tune.appendCount, 0);
    EXPECT_EQ(tune.appendBuffer, before.appendBuffer);
    EXPECT_EQ(tune.lastTabName, "tab");
    EXPECT_EQ(tune.lastCodeName, "code");
}

TEST_F(TuneFileTest, ValuesAreTakenAsTheFileGivesThem) {
    // A count below 1 reads no columns; text in a number line reads as 0.
    fileSystem.addFile(
        "ODD.TUN", numberLine(0) + textLine("abc") + textLine("x") + numberLine(7) + numberLine(9));
    TuneState tune = thirtyNotes();
    // With a count of 0 the line after the octaves is already the selected line, so 9 is read
    // there. It is stored although a tune has only six lines, as the load makes no range check on
    // it.
    load(tune, "odd");
    EXPECT_EQ(tune.nextColumn, 0);
    EXPECT_EQ(tune.codeText, "abc");
    EXPECT_EQ(tune.noteOctave, 0);
    EXPECT_EQ(tune.runningOctave, 7);
    EXPECT_EQ(tune.currentLine, 9);
    EXPECT_EQ(tune.cellGrid(1, 1), thirtyNotes().cellGrid(1, 1));
}

TEST_F(TuneFileTest, AMissingFileIsError53ReportedBelowTheBox) {
    TuneState tune;
    tune.appendAnswer = "y";
    EXPECT_EQ(errorOf([&] { load(tune, "nothing"); }), errors::kFileNotFound);
    // The append answer is emptied even though the open fails, so a load that stops here has
    // already changed the tune.
    EXPECT_EQ(tune.appendAnswer, "");
    EXPECT_EQ(fileSystem.openedForReading(), std::vector<std::string>{"NOTHING.TUN"});
    // The top level hands the failure to the console's report.
    EXPECT_THROW(console.fatalError(lastError.errorNumber, lastError.location), ProgramEnd);
    EXPECT_EQ(testing::rowTrimmed(console.screen(), 13),
              "Error 53 at pgm-ctr: " + std::to_string(locations::kOpenForReading));
}

TEST_F(TuneFileTest, AFileCutShortAtAnyLineIsError62AfterStoringWhatWasRead) {
    const std::string whole = oneNoteFile();
    std::size_t end = 0;
    // At the start of each pass, end is the offset just past that many whole lines, so the cuts
    // run from an empty file to one lacking only its last line.
    for (int lines = 0; lines < 29; ++lines) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        fileSystem.addFile("CUT.TUN", whole.substr(0, end));
        TuneState tune;
        EXPECT_EQ(errorOf([&] { load(tune, "cut"); }), errors::kInputPastEnd);
        if (lines >= 2) {
            EXPECT_EQ(tune.nextColumn, 2);
            EXPECT_EQ(tune.codeText, "++g");
        }
        // Four header lines, then the fret and the text of the first cell: six lines are needed
        // before cell (1, 1) is filled.
        if (lines >= 6) {
            EXPECT_EQ(tune.cellGrid(1, 1), "3");
        }
        files.closeAll();  // as the top level does on its way out
        end = whole.find("\r\n", end) + 2;
    }
}

TEST_F(TuneFileTest, AColumnCountOf51IsError9OnceTheFretOfColumn51IsRead) {
    std::string bytes = numberLine(51) + textLine("") + numberLine(0) + numberLine(0);
    for (int cell = 0; cell < 50 * 6; ++cell) bytes += numberLine(1) + textLine(kLine);
    // Without the fret of column 51 the file simply ends too soon.
    fileSystem.addFile("BIG.TUN", bytes);
    TuneState tune;
    EXPECT_EQ(errorOf([&] { load(tune, "big"); }), errors::kInputPastEnd);
    files.closeAll();

    fileSystem.addFile("BIG.TUN", bytes + numberLine(7));
    TuneState other;
    // The value is read before the index is checked, so error 9 needs that one extra line. The
    // fifty columns before it are already stored, as the last two checks show.
    EXPECT_EQ(errorOf([&] { load(other, "big"); }), errors::kSubscriptOutOfRange);
    EXPECT_EQ(lastError.location, locations::kTuneIndex);
    EXPECT_EQ(other.fretGrid(50, 6), 1);
    EXPECT_EQ(other.cellGrid(50, 6), kLine);
}

TEST_F(TuneFileTest, SaveFailuresStopWithTheirErrorNumbers) {
    TuneState tune = oneNoteOnLineA();
    EXPECT_EQ(errorOf([&] { save(tune, "a*b"); }), errors::kBadFileName);
    EXPECT_EQ(errorOf([&] { save(tune, "a?b"); }), errors::kBadFileName);
    EXPECT_EQ(errorOf([&] { save(tune, "nodir/song"); }), errors::kPathNotFound);
    fileSystem.addFile("LOCKED.TUN", "old");
    fileSystem.setReadOnly("LOCKED.TUN");
    EXPECT_EQ(errorOf([&] { save(tune, "locked"); }), errors::kPermissionDenied);
    EXPECT_EQ(fileSystem.contents("LOCKED.TUN"), "old");
    // None of the failed saves leaves a file behind, neither under the bad names nor in the
    // missing directory.
    EXPECT_TRUE(fileSystem.filePaths() == std::vector<std::string>{"LOCKED.TUN"});
}

TEST_F(TuneFileTest, AFullDiskIsError61AndTheOldFileStaysAsItWas) {
    TuneState tune = oneNoteOnLineA();
    fileSystem.addFile("SONG.TUN", "old\r\n");
    // The one-note file takes 115 bytes, so the space runs out partway through the writing and the
    // error comes from writing an item, not from opening.
    fileSystem.diskFullAfter(30);
    EXPECT_EQ(errorOf([&] { save(tune, "song"); }), errors::kDiskFull);
    EXPECT_EQ(lastError.location, locations::kWriteItem);
    // The old contents must also survive the closing of files after the failure, so closing must
    // not put the partial text in place of the old file.
    files.closeAll();
    EXPECT_EQ(fileSystem.contents("SONG.TUN"), "old\r\n");
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"SONG.TUN"});
    // A new file that does not fit is not made at all.
    EXPECT_EQ(errorOf([&] { save(tune, "other"); }), errors::kDiskFull);
    files.closeAll();
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"SONG.TUN"});
}

TEST_F(TuneFileTest, ATuneInAnExistingSubdirectorySavesAndLoads) {
    fileSystem.addDirectory("tunes");
    TuneState tune = oneNoteOnLineA();
    save(tune, "tunes/song");
    // Only the file name is put in upper case; the directory keeps its spelling as typed.
    EXPECT_EQ(fileSystem.contents("tunes/SONG.TUN"), oneNoteFile());
    TuneState loaded;
    load(loaded, "tunes/SONG");
    expectSameFileFields(loaded, tune);
}

}  // namespace
}  // namespace plectra
