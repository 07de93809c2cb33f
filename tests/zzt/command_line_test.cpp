// The program's manners: --help, --version, unknown commands and options, bad values, and the
// input errors that every command shares.
#include <gtest/gtest.h>

#include "zzt_test_support.h"

namespace plectra {
namespace {

using zzttest::runZzt;

// Gives each test an empty file system of its own, so a file that a test names without adding it
// is missing.
class CommandLineTest : public ::testing::Test {
  protected:
    testing::MemoryFileSystem files;
};

TEST_F(CommandLineTest, HelpPrintsTheUsageOnStandardOutput) {
    // Only the first list spells out its type; the loop's element type is deduced from it and the
    // other lists convert to it. X.TXT does not exist, so the empty error output below also shows
    // that --help comes before opening files.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"split", "--help"}, {"check", "X.TXT", "--help"}}) {
        const auto run = runZzt(files, args);
        EXPECT_EQ(run.status, 0);
        // Searching backwards from position 0 can match only at the very start, so this checks how
        // the output begins.
        EXPECT_EQ(run.out.rfind("Usage: plectra-zzt COMMAND", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("  split [OPTION...] FILE\n"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CommandLineTest, VersionIsTheProjectVersion) {
    const auto run = runZzt(files, {"--version"});
    EXPECT_EQ(run.status, 0);
    // The version macro has to expand to a string literal, since the compiler joins it to the
    // literals on both sides.
    EXPECT_EQ(run.out, "plectra-zzt " PLECTRA_VERSION_FOR_TESTS "\n");
}

TEST_F(CommandLineTest, WhatIsNotUnderstoodGivesOneLineAndTheUsageWithStatus2) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    // The width rows sit just outside 16 to 255 and cover both ways of giving a value, "--width
    // 15" and "--width=256"; "4x" shows that the whole value has to be a number. A.TXT and B.TXT
    // do not exist, so these complaints have to come before a file is opened. An empty title
    // counts as given and gets its own message.
    const std::vector<Case> cases = {
        {{}, "plectra-zzt: no command given"},
        {{"sing"}, "plectra-zzt: unknown command \"sing\""},
        {{"check", "--width", "30", "--text", "c"}, "plectra-zzt: check has no option --width"},
        {{"split", "--width"}, "plectra-zzt: --width needs a value (N)"},
        {{"split", "--width", "15", "--text", "c"},
         "plectra-zzt: --width takes a whole number from 16 to 255, not \"15\""},
        {{"split", "--width=256", "--text", "c"},
         "plectra-zzt: --width takes a whole number from 16 to 255, not \"256\""},
        {{"split", "--width", "4x", "--text", "c"},
         "plectra-zzt: --width takes a whole number from 16 to 255, not \"4x\""},
        {{"split", "--length", "k", "--text", "c"},
         "plectra-zzt: --length takes one of the letters t s i q h w, not \"k\""},
        {{"split", "--length", "qq", "--text", "c"},
         "plectra-zzt: --length takes one of the letters t s i q h w, not \"qq\""},
        {{"split"}, "plectra-zzt: split needs a file (or --text)"},
        {{"split", "A.TXT", "B.TXT"}, "plectra-zzt: split takes one file"},
        {{"check", "--text", "c", "A.TXT"}, "plectra-zzt: give either --text or files, not both"},
        {{"check", "--json=yes", "A.TXT"}, "plectra-zzt: --json takes no value"},
        {{"zzm", "--text", "c"}, "plectra-zzt: zzm needs --title TITLE"},
        {{"zzm", "--title", "", "--text", "c"}, "plectra-zzt: --title needs a title of one line"},
    };
    for (const Case& c : cases) {
        const auto run = runZzt(files, c.args);
        EXPECT_EQ(run.status, 2) << c.firstLine;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
        EXPECT_NE(run.err.find("\nUsage: plectra-zzt COMMAND"), std::string::npos) << c.firstLine;
        // Usage after a mistake goes to the error output, so a redirected result stays empty.
        // Asking for --help sends it to standard output instead.
        EXPECT_EQ(run.out, "") << c.firstLine;
    }
}

TEST_F(CommandLineTest, BadInputsGiveOneClearLineAndStatus2) {
    files.addFile("EMPTY.TXT", "");
    files.addFile("BLANKS.TXT", "  \r\n\r\n");
    // The explicit length carries the bytes after the embedded NUL, where a plain literal would
    // end. "#PLAY c" takes offsets 0 to 6, which puts the NUL at offset 7.
    files.addFile("BINARY.TXT", std::string("#PLAY c\0d\r\n*\r\n", 15));
    // 1 << 20 is 1048576; with the six characters of "#PLAY " the line has the 1048582 that the
    // message reports.
    files.addFile("LONG.TXT", "#PLAY " + std::string(1 << 20, 'c') + "\r\n*\r\n");
    files.addFile("SHORT.TUN", " 2 \r\ngc\r\n 0 \r\n 0 \r\n 3 \r\n");
    files.addFile("NOTES.TXT", "buy milk\r\n");
    files.addFile("MIXED.TXT", "#PLAY c\r\n'a comment\r\n*\r\n");
    files.addFile("ONLYEND.TXT", "*\r\n");
    struct Case {
        std::string name;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"EMPTY.TXT", "it is empty"},
        {"BLANKS.TXT", "it holds nothing but blanks and empty lines"},
        {"BINARY.TXT", "it is not a text file (byte 0x00 at offset 7)"},
        {"LONG.TXT", "line 1 is 1048582 characters long; lines of up to 65535 are read"},
        {"SHORT.TUN", "the tune file ends before its last value (is it cut short?)"},
        {"NOTES.TXT",
         "it is neither a code export (#PLAY lines, then a * line) nor a tune file (.TUN)"},
        {"MIXED.TXT", "line 2 is neither a #PLAY line nor the * end line of a code export"},
        {"ONLYEND.TXT", "the code export holds no #PLAY line"},
        {"MISSING.TXT", "no such file"},
    };
    // Both commands have to give the same words and status for the same bad file, so every case
    // runs through each of them.
    for (const std::string command : {"check", "split"}) {
        for (const Case& c : cases) {
            const auto run = runZzt(files, {command, c.name});
            EXPECT_EQ(run.status, 2) << command << " " << c.name;
            // The whole error output is compared: a bad input gives its one line without the usage
            // text that follows a mistake in the options.
            EXPECT_EQ(run.err, "plectra-zzt: " + c.name + ": " + c.message + "\n");
            EXPECT_EQ(run.out, "") << command << " " << c.name;
        }
    }
}

}  // namespace
}  // namespace plectra
