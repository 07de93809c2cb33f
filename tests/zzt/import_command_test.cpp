// import and tab as the command line runs them: each output, the options that go together and
// those that do not, bad inputs, lines left out, and what --tune refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/tune_file.h"
#include "tune/tune_commands.h"
#include "zzt_test_support.h"

namespace plectra {
namespace {

using zzttest::runZzt;

// E3 A2 D0 G0 B1 e0: "gb+dg+ce".
const std::string kRising =
    "Rising\n"
    "e|-----------0-|\n"
    "B|---------1---|\n"
    "G|-------0-----|\n"
    "D|-----0-------|\n"
    "A|---2---------|\n"
    "E|-3-----------|\n";

// The six lines of a system whose e line is given, the other strings empty.
std::string onTheTopString(const std::string& body) {
    // The e string comes first and the other five lines get as many dashes as the body, which
    // keeps the columns of the system aligned. Frets in the body are therefore always on the
    // system's first line, which is the line that the messages below name.
    std::string text = "e|" + body + "\n";
    for (const char* label : {"B|", "G|", "D|", "A|", "E|"}) {
        text += label + std::string(body.size(), '-') + "\n";
    }
    return text;
}

class ImportCommandTest : public ::testing::Test {
  protected:
    // Every test starts with RISING.TXT in place, and the refusal test below counts on it being
    // the only file there.
    ImportCommandTest() { files.addFile("RISING.TXT", kRising); }
    testing::MemoryFileSystem files;
};

TEST_F(ImportCommandTest, EachOutputHoldsTheSplitMusic) {
    auto run = runZzt(files, {"import", "RISING.TXT"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "#PLAY gb+dg+ce\r\n*\r\n");
    EXPECT_EQ(run.err, "");

    // With -o the music goes to the file and standard output stays empty.
    run = runZzt(files, {"import", "RISING.TXT", "--no-end-line", "-o", "out.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(files.contents("out.txt"), "#PLAY gb+dg+ce\r\n");

    run = runZzt(files, {"import", "-", "--width", "16"}, kRising);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "#PLAY gb+dg+ce\r\n*\r\n");  // ten music characters fit 16 as they are

    run = runZzt(files, {"import", "RISING.TXT", "--length", "q"});
    EXPECT_EQ(run.out, "#PLAY qgb+dg+ce\r\n*\r\n");

    // In this format the music stands on a line of its own, without the "#PLAY " that a code
    // export puts before it.
    run = runZzt(files, {"import", "RISING.TXT", "--zzm", "RISING.ZZM", "--title", "Rising"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(files.contents("RISING.ZZM"),
              "; ZZT Music File v1.0\r\n; $TITLE Rising\r\n; $SONGS BEGIN\r\n"
              "; $SONG TITLE 1 Rising\r\n; $SONG 1\r\ngb+dg+ce\r\n; $SONG ENDS\r\n"
              "; $SONGS END\r\n; $EOF\r\n");

    // The tune file is the editor's after New and the six notes typed, saved.
    run = runZzt(files, {"import", "RISING.TXT", "--tune", "rising.tun"});
    EXPECT_EQ(run.status, 0) << run.err;
    TuneState typed;
    resetTune(typed);
    // Lines count from the top string, so 6 is the low E string and the pairs follow the tab from
    // left to right. Only the first pair names its type; the others convert to the type deduced
    // from it.
    for (const auto& [line, fret] : {std::pair{6, 3}, {5, 2}, {4, 0}, {3, 0}, {2, 1}, {1, 0}}) {
        // addNote is given only the fret and takes the string from currentLine, so the line has to
        // be set before each call.
        typed.currentLine = static_cast<float>(line);
        addNote(typed, fret);
    }
    EXPECT_EQ(files.contents("rising.tun"), tuneFileBytes(typed));
}

TEST_F(ImportCommandTest, LongMusicIsSplitAtTheWidthAndSpacingGivesLengths) {
    // Frets 0 to 16 make 17 notes. The width of 20 counts "#PLAY " too: the second line fills it
    // exactly with 6 + 14 characters, so the last g# needs a third line. Each line begins again in
    // octave 3, which is why each one opens with its own "+" signs.
    files.addFile("LONG.TXT", onTheTopString("-0-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-"));
    const auto run = runZzt(files, {"import", "LONG.TXT", "--width", "20"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "#PLAY ++eff#gg#aa#b\r\n#PLAY +++cc#dd#eff#g\r\n#PLAY +++g#\r\n*\r\n");

    // --length puts its letter at the start of every line, as split does, even ZZT's default t.
    const auto lengthT = runZzt(files, {"import", "LONG.TXT", "--width", "20", "--length", "t"});
    EXPECT_EQ(lengthT.status, 0) << lengthT.err;
    EXPECT_EQ(lengthT.out,
              "#PLAY t++eff#gg#aa#b\r\n#PLAY +++tcc#dd#eff#\r\n#PLAY +++tgg#\r\n*\r\n");
    const auto lengthQ = runZzt(files, {"import", "LONG.TXT", "--width", "20", "--length", "q"});
    EXPECT_EQ(lengthQ.out,
              "#PLAY q++eff#gg#aa#b\r\n#PLAY +++qcc#dd#eff#\r\n#PLAY +++qgg#\r\n*\r\n");

    // The gaps between the notes are 4 and 8 columns. The shorter one gets the base length and the
    // longer one twice that: t and s by default, i and q with --length i. The last note gets no
    // letter of its own and so keeps the length before it.
    files.addFile("SPACED.TXT", onTheTopString("-0---0-------0-|"));
    EXPECT_EQ(runZzt(files, {"import", "SPACED.TXT", "--spacing"}).out, "#PLAY ++esee\r\n*\r\n");
    EXPECT_EQ(runZzt(files, {"import", "SPACED.TXT", "--spacing", "--length", "i"}).out,
              "#PLAY i++eqee\r\n*\r\n");
    // All the frets share one column. An arpeggio plays them from the lowest string up, C E G C E.
    // The x on the low E string is no note, so "bottom" gives the C on the A string.
    files.addFile("CHORD.TXT", "e|-0-\nB|-1-\nG|-0-\nD|-2-\nA|-3-\nE|-x-\n");
    EXPECT_EQ(runZzt(files, {"import", "CHORD.TXT", "--chords", "arpeggio"}).out,
              "#PLAY +ceg+ce\r\n*\r\n");
    EXPECT_EQ(runZzt(files, {"import", "CHORD.TXT", "--chords=bottom"}).out, "#PLAY +c\r\n*\r\n");
}

TEST_F(ImportCommandTest, OptionsThatDoNotGoTogetherAreRefusedWithStatus2) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    // Options that are valid alone are refused in pairs here, because each output takes its own
    // set: a title belongs to --zzm, lengths cannot go into a tune file, and the end line exists
    // only in a code export.
    const std::vector<Case> cases = {
        {{"import"}, "import takes one tab file (or - for standard input)"},
        {{"import", "A", "B"}, "import takes one tab file (or - for standard input)"},
        {{"import", "RISING.TXT", "-o", "A", "--tune", "B"}, "give one of -o, --zzm and --tune"},
        {{"import", "RISING.TXT", "--zzm", "A"}, "--zzm needs --title TITLE"},
        {{"import", "RISING.TXT", "--title", "T"}, "--title goes with --zzm"},
        {{"import", "RISING.TXT", "--tune", "A", "--spacing"},
         "--tune holds the notes as the editor types them, without lengths: leave out "
         "--spacing and --length"},
        {{"import", "RISING.TXT", "--tune", "A", "--no-end-line"},
         "--no-end-line is for a code export"},
        {{"import", "RISING.TXT", "--chords", "middle"},
         "--chords takes top, bottom or arpeggio, not \"middle\""},
        {{"import", "RISING.TXT", "--text", "c"}, "import has no option --text"},
        {{"tab", "RISING.TXT", "--width", "30"}, "tab has no option --width"},
    };
    for (const Case& c : cases) {
        const auto run = runZzt(files, c.args);
        EXPECT_EQ(run.status, 2) << c.firstLine;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "plectra-zzt: " + c.firstLine);
        EXPECT_EQ(run.out, "");
    }
    // Several cases name A or B as an output. Finding only the fixture's file afterwards shows
    // that the options are checked before anything is written.
    EXPECT_EQ(files.filePaths(), std::vector<std::string>{"RISING.TXT"});
}

TEST_F(ImportCommandTest, InputsWithNoTabGiveOneClearLineStatus2AndNoFile) {
    // The explicit length of 8 keeps the bytes after the NUL, which stands at offset 5.
    files.addFile("BINARY.TXT", std::string("e|-0-\0-\n", 8));
    files.addFile("EMPTY.TXT", "");
    files.addFile("WORDS.TXT", "Verse 1\nNo tab here -- only words.\n");
    // This is a proper system of six lines, but muted strings and a fret in brackets give no
    // notes, so the message differs from the one for text without a tab.
    files.addFile("MUTED.TXT", onTheTopString("-x-x-(3)-"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"BINARY.TXT", "it is not a text file (a control byte at offset 5)"},
        {"EMPTY.TXT",
         "no tab in its 0 lines (a tab system is six string lines of dashes and frets); "
         "nothing written"},
        {"WORDS.TXT",
         "no tab in its 2 lines (a tab system is six string lines of dashes and frets); "
         "nothing written"},
        {"MUTED.TXT", "the tab holds no notes; nothing written"},
        {"MISSING.TXT", "no such file"},
        {"LOCKED.TXT", "permission denied"},
        {"SONGS", "it is a directory, or cannot be reached"},
    };
    files.addDirectory("SONGS");
    // SONGS and LOCKED.TXT fail to open with the same status, yet the messages differ. The open
    // status alone therefore cannot choose the message; a directory has to be told from a locked
    // file.
    files.failOpen("SONGS", OpenStatus::accessDenied);
    // The contents are a good tab, so only the refused open can be the reason for the error.
    files.addFile("LOCKED.TXT", kRising);
    files.failOpen("LOCKED.TXT", OpenStatus::accessDenied);
    for (const auto& [name, message] : cases) {
        const auto run = runZzt(files, {"import", name, "-o", "OUT.TXT"});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.err, "plectra-zzt: " + name + ": " + message + "\n");
        // The output file must not exist at all, so the input has to be read and accepted before
        // the output is created.
        EXPECT_FALSE(files.hasFile("OUT.TXT")) << name;
    }
}

TEST_F(ImportCommandTest, LinesLeftOutAreNamedAndTheRestIsWrittenWithStatus1) {
    files.addFile("BROKEN.TXT", kRising + "\ne|-5-\nB|---\nG|---\n\n" + onTheTopString("-25-0-"));
    const auto run = runZzt(files, {"import", "BROKEN.TXT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "#PLAY gb+dg+cee\r\n*\r\n");
    EXPECT_EQ(run.err,
              "plectra-zzt: BROKEN.TXT: line 9: 3 string lines in a row where a system has six, "
              "left out\n"
              "plectra-zzt: BROKEN.TXT: line 13, column 4: fret 25 is above 24, left out\n");

    // Beyond twenty, the problems are counted.
    std::string many;
    // Each lone string line followed by a blank is one broken system, so there are 25 problems: 20
    // are named and 5 counted. The good tab at the end leaves something to write, so the status is
    // 1 and not 2.
    for (int i = 0; i < 25; ++i) many += "e|-1-\n\n";
    files.addFile("MANY.TXT", many + kRising);
    const auto counted = runZzt(files, {"import", "MANY.TXT"});
    EXPECT_EQ(counted.status, 1);
    EXPECT_NE(counted.err.find("MANY.TXT: and 5 more lines that could not be read\n"),
              std::string::npos);
}

TEST_F(ImportCommandTest, NotesZztCannotPlayAreNamedWithTheirSign) {
    files.addFile("HIGH.TXT", "title\n" + onTheTopString("-20-24-") + "");
    const auto run = runZzt(files, {"import", "HIGH.TXT"});
    // Nothing was left out of the export, so these warnings do not change the status.
    EXPECT_EQ(run.status, 0);
    // The line as the editor writes the notes, so the code characters named are the line's.
    EXPECT_EQ(run.out, "#PLAY ++++c+e\r\n*\r\n");
    EXPECT_EQ(run.err,
              "plectra-zzt: HIGH.TXT: line 2, fret 20 on the e string: the \"+\" before it (code "
              "character 4) is lost to ZZT's octaves 1 to 6, so ZZT plays it an octave low\n"
              "plectra-zzt: HIGH.TXT: line 2, fret 24 on the e string: the \"+\" before it (code "
              "character 6) is lost to ZZT's octaves 1 to 6, so ZZT plays it an octave low\n");
}

TEST_F(ImportCommandTest, TuneRefusesWhatTheEditorCannotTypeNamingItsLine) {
    files.addFile("HIGH.TXT", "\n\n" + onTheTopString("-3-21-"));
    files.addFile("DROPD.TXT", "e|----\nB|----\nG|----\nD|----\nA|-2--\nD|---0\n");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"HIGH.TXT", "line 3: fret 21 on the e string is above Plectra's frets 0 to 20"},
        {"DROPD.TXT",
         "line 6: the tab is not in standard tuning, the only one Plectra's editor plays"},
    };
    for (const auto& [name, message] : cases) {
        const auto run = runZzt(files, {"import", name, "--tune", "OUT.TUN"});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err, "plectra-zzt: " + name + ": " + message + "; no tune file written\n");
        // One note that does not fit refuses the whole tune file; the playable fret 3 is not saved
        // without it.
        EXPECT_FALSE(files.hasFile("OUT.TUN"));
    }
    // The same tabs go to a code export.
    EXPECT_EQ(runZzt(files, {"import", "DROPD.TXT"}).out, "#PLAY bd\r\n*\r\n");
}

// Makes its tune files with the editor's own functions, so the tab command reads the bytes that
// typing and saving would give.
class TabCommandTest : public ::testing::Test {
  protected:
    // A tune file of the notes typed after New, each (line, fret).
    void saveTyped(const std::string& name, const std::vector<std::pair<int, int>>& notes) {
        TuneState tune;
        resetTune(tune);
        for (const auto& [line, fret] : notes) {
            // The string has to be chosen before the note is added, because addNote receives only
            // the fret.
            tune.currentLine = static_cast<float>(line);
            addNote(tune, fret);
        }
        files.addFile(name, tuneFileBytes(tune));
    }
    testing::MemoryFileSystem files;
};

TEST_F(TabCommandTest, TheTabHasOneColumnPerNoteWithLabelsAndBars) {
    // The notes are out of string order on purpose: columns follow the order of typing. Fret 12 is
    // two characters wide, so the other strings get an extra dash there, and the body is 2 + 3 + 2
    // + 2 characters and a closing dash, 10 in all.
    saveTyped("SONG.TUN", {{6, 3}, {1, 12}, {5, 0}, {2, 1}});
    auto run = runZzt(files, {"tab", "SONG.TUN"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "e|---12-----|\n"
              "B|--------1-|\n"
              "G|----------|\n"
              "D|----------|\n"
              "A|------0---|\n"
              "E|-3--------|\n");
    // Without --crlf the lines end in a bare line feed, unlike the code exports of import. The
    // option changes the line ends and leaves the tab as it is.
    run = runZzt(files, {"tab", "SONG.TUN", "--crlf", "-o", "song.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(files.contents("song.txt"),
              "e|---12-----|\r\nB|--------1-|\r\nG|----------|\r\nD|----------|\r\n"
              "A|------0---|\r\nE|-3--------|\r\n");

    saveTyped("EMPTY.TUN", {});
    // A tune without notes still gives a full system, with just the closing dash on every string.
    EXPECT_EQ(runZzt(files, {"tab", "EMPTY.TUN"}).out, "e|-|\nB|-|\nG|-|\nD|-|\nA|-|\nE|-|\n");
}

TEST_F(TabCommandTest, ALongerTuneSaysItsTabHoldsOnly30OfItsNotes) {
    std::vector<std::pair<int, int>> notes;
    // The remainders keep the strings within 1 to 6 and the frets within 0 to 20, so the number of
    // notes is the one thing out of the ordinary.
    for (int i = 0; i < 33; ++i) notes.push_back({1 + i % 6, i % 21});
    saveTyped("LONG.TUN", notes);
    const auto run = runZzt(files, {"tab", "LONG.TUN"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "plectra-zzt: LONG.TUN: the tab holds only 30 of the tune's 33 notes (a tune's tab "
              "keeps 30 columns; the later notes replaced its last one)\n");
    // The shortened tab is still written as a complete system of six lines; the status of 1 and
    // the message tell that notes are missing from it.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 6);
}

TEST_F(TabCommandTest, ACodeExportOrABadFileIsRefusedWithStatus2) {
    files.addFile("CODE.TXT", "#PLAY c\r\n*\r\n");
    files.addFile("SHORT.TUN", " 2 \r\ngc\r\n");
    // The export is valid input for check and split, so it is refused for its kind and not as
    // unreadable. The tune file that is cut short gets the same words as in those commands.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"CODE.TXT", "it is a code export, not a tune file; tab needs a tune file (.TUN)"},
        {"SHORT.TUN", "the tune file ends before its last value (is it cut short?)"},
        {"NONE.TUN", "no such file"},
    };
    for (const auto& [name, message] : cases) {
        const auto run = runZzt(files, {"tab", name});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.err, "plectra-zzt: " + name + ": " + message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace plectra
