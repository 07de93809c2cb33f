// check: each line against ZZT's limits just inside and just outside each one, the signs lost
// to the hold, the characters skipped, the queue of lines played back to back, the table and
// the JSON report, and the exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zzt_test_support.h"

namespace plectra {
namespace {

using zzttest::runZzt;

// A music text of the length with the number of notes: the notes first, then duration letters
// and "+-" pairs, which ZZT reads without a sound and without losing a sign.
std::string musicOf(std::size_t length, std::size_t notes) {
    // Expects length to be at least notes; otherwise the notes alone already make the text longer
    // than asked. For length 35 and 10 notes, 25 characters remain: one 't' makes the rest even,
    // then 12 pairs fill it.
    std::string music(notes, 'c');
    if ((length - notes) % 2 == 1) music += 't';
    while (music.size() < length) music += "+-";
    return music;
}

// Builds the three verdicts exactly as the JSON report prints them, so a change to the report's
// field order or spacing has to be made here too.
std::string fitsFields(bool editor, bool opened, bool interpreter) {
    // Returning std::string lets the literals below be joined with +, which two character pointers
    // would not allow.
    const auto text = [](bool value) { return value ? std::string("true") : "false"; };
    return "\"fitsEditor\": " + text(editor) + ", \"fitsOpenedObject\": " + text(opened) +
           ", \"fitsInterpreter\": " + text(interpreter);
}

// GoogleTest builds a new fixture for each test, so files added in one test do not reach the next.
class CheckCommandTest : public ::testing::Test {
  protected:
    testing::MemoryFileSystem files;
};

TEST_F(CheckCommandTest, LinesJustInsideAndJustOutsideEachLimit) {
    struct Case {
        std::size_t lineLength;  // "#PLAY " included
        std::size_t notes;
        bool editor, opened, interpreter;
    };
    // The rows walk over four limits: 42 characters of line for the editor, 50 for an opened
    // object, then 254 characters of music and 127 notes for the interpreter. The last three rows
    // hold nothing but notes, so there the note count decides and not the music's length.
    const std::vector<Case> cases = {
        {41, 10, true, true, true},          {42, 10, true, true, true},
        {43, 10, false, true, true},         {49, 10, false, true, true},
        {50, 10, false, true, true},         {51, 10, false, false, true},
        {6 + 253, 100, false, false, true},  {6 + 254, 100, false, false, true},
        {6 + 255, 100, false, false, false}, {6 + 126, 126, false, false, true},
        {6 + 127, 127, false, false, true},  {6 + 128, 128, false, false, false},
    };
    for (const Case& c : cases) {
        // The text option takes the music alone, so the six characters of "#PLAY " come off here,
        // while the report adds them back in its "length".
        const std::string music = musicOf(c.lineLength - 6, c.notes);
        const auto run = runZzt(files, {"check", "--json", "--text", music});
        // Status 0 needs all three verdicts. A line of 43 characters gives status 1 although the
        // interpreter would still take it whole.
        const bool fits = c.editor && c.opened && c.interpreter;
        EXPECT_EQ(run.status, fits ? 0 : 1) << c.lineLength << " " << c.notes;
        const std::string sizes = "\"length\": " + std::to_string(c.lineLength) +
                                  ", \"music\": " + std::to_string(c.lineLength - 6) +
                                  ", \"notes\": " + std::to_string(c.notes);
        EXPECT_NE(run.out.find(sizes), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(fitsFields(c.editor, c.opened, c.interpreter)), std::string::npos)
            << c.lineLength << " " << c.notes << ": " << run.out;
    }
}

TEST_F(CheckCommandTest, ZztPlaysOnly127NotesOfALine) {
    // No length letter is given, so each played note lasts one tick and the ticks stop at 127
    // together with the notes.
    const auto run = runZzt(files, {"check", "--json", "--text", std::string(128, 'c')});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"notes\": 128, \"played\": 127, \"ticks\": 127"), std::string::npos)
        << run.out;
}

TEST_F(CheckCommandTest, LinesWhoseNotesTogetherPass127AreDroppedFromTheQueue) {
    struct Case {
        std::vector<std::size_t> notes;
        std::string queue;
    };
    const std::vector<Case> cases = {
        {{20, 30}, "\"queue\": {\"notes\": 50, \"queued\": 50, \"dropped\": []}"},
        {{100, 27}, "\"queue\": {\"notes\": 127, \"queued\": 127, \"dropped\": []}"},
        {{100, 28}, "\"queue\": {\"notes\": 128, \"queued\": 100, \"dropped\": [2]}"},
        {{100, 28, 27}, "\"queue\": {\"notes\": 155, \"queued\": 127, \"dropped\": [2]}"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        for (std::size_t notes : c.notes) bytes += "#PLAY " + std::string(notes, 'c') + "\r\n";
        files.addFile("Q.TXT", bytes + "*\r\n");
        const auto run = runZzt(files, {"check", "--json", "Q.TXT"});
        EXPECT_NE(run.out.find(c.queue), std::string::npos) << run.out;
        // Lines of more than 36 notes pass the editor's 42 characters: status 1 for them too.
        EXPECT_EQ(run.status, c.notes.front() <= 36 ? 0 : 1);
    }
    // Short lines that fit everything but the queue: the queue alone gives status 1.
    std::string bytes;
    // Each line is 36 characters long, inside the editor's 42. Four of them queue 120 notes, and
    // the fifth would make 150.
    for (int line = 0; line < 5; ++line) bytes += "#PLAY " + std::string(30, 'c') + "\r\n";
    files.addFile("FIVE.TXT", bytes + "*\r\n");
    const auto run = runZzt(files, {"check", "FIVE.TXT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("queue: 150 notes back to back, ZZT queues 127 at most: ZZT drops "
                           "line 5 (120 notes queued)\n"),
              std::string::npos)
        << run.out;
}

TEST_F(CheckCommandTest, TheTableShowsEachLineAndWhatZztLosesAndSkips) {
    files.addFile("SONG.TXT",
                  "#PLAY g++e-c#+++c---ef\r\n#PLAY q c z " + std::string(40, 'd') + "\r\n*\r\n");
    const auto run = runZzt(files, {"check", "SONG.TXT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "SONG.TXT: 2 #PLAY lines\n"
              "line  chars  music  notes  played  ticks  seconds  editor 42  object 50  "
              "ZZT 254/127\n"
              "   1     22     16      6       6      6     0.33  fits       fits       fits\n"
              "   2     52     46     41      41    328    18.02  too long   cut        fits\n"
              "line 1: octave signs lost to ZZT's octaves 1..6 (at music character): + 10\n"
              "line 2: characters ZZT skips (at music character): blank 2 blank 4 z 5 blank 6\n"
              "queue: 47 notes back to back, ZZT queues 127 at most: fits\n");
}

TEST_F(CheckCommandTest, OneNoteIsSaidInTheSingular) {
    const auto run = runZzt(files, {"check", "--text", "c"});
    EXPECT_EQ(run.status, 0);
    // The leading line break in the searched text makes sure that the queue report starts a line
    // of its own.
    EXPECT_NE(run.out.find("\nqueue: 1 note back to back, ZZT queues 127 at most: fits\n"),
              std::string::npos)
        << run.out;
}

TEST_F(CheckCommandTest, SignsLostToTheHoldAreListedEvenWhenTheLineFits) {
    struct Case {
        std::string music;
        std::string lost;
    };
    // Counting from octave 3, three "+" reach 6 and a fourth is lost, while two "-" reach 1 and a
    // third is lost. The last case uses the full range both ways and loses nothing.
    const std::vector<Case> cases = {
        {"g++e-c#+++c---ef", "[{\"position\": 10, \"sign\": \"+\"}]"},
        {"++++c", "[{\"position\": 4, \"sign\": \"+\"}]"},
        {"---c+", "[{\"position\": 3, \"sign\": \"-\"}]"},
        {"+++c---c", "[]"},
    };
    for (const Case& c : cases) {
        const auto run = runZzt(files, {"check", "--json", "--text", c.music});
        // A lost sign changes the pitch but not whether the line fits, so the status stays 0.
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("\"lostSigns\": " + c.lost), std::string::npos) << run.out;
    }
}

TEST_F(CheckCommandTest, EveryFileIsReportedAndABadOneGivesStatus2) {
    files.addFile("A.TXT", "#PLAY cde\r\n*\r\n");
    files.addFile("B.TXT", "hello\r\n");
    // The "-" reads the text passed as the last argument. Its lines end in a bare line feed while
    // the files use CR LF, so both line endings have to be accepted.
    const auto run = runZzt(files, {"check", "A.TXT", "B.TXT", "-"}, "#PLAY efg\n*\n");
    // The unreadable B.TXT decides the status, but the inputs before and after it are still
    // reported.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "plectra-zzt: B.TXT: it is neither a code export (#PLAY lines, then a * "
              "line) nor a tune file (.TUN)\n");
    EXPECT_NE(run.out.find("A.TXT: 1 #PLAY line\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nstandard input: 1 #PLAY line\n"), std::string::npos);
}

TEST_F(CheckCommandTest, TheJsonReportEscapesWhatItQuotes) {
    // The music is four characters: c, a double quote, a backslash and the byte 0xC4. JSON needs
    // escapes for the quote and the backslash, and the byte is reported as U+2500, its character
    // in code page 437. The quote in the file name needs the same escape.
    files.addFile("Q\"UOTE.TXT", "#PLAY c\"\\\xC4\r\n*\r\n");
    const auto run = runZzt(files, {"check", "--json", "Q\"UOTE.TXT"});
    // Skipped characters do not count against a line, so three of them still leave status 0.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "{\"inputs\": [{\"name\": \"Q\\\"UOTE.TXT\", \"fits\": true, \"lines\": [{\"line\": "
              "1, \"length\": 10, \"music\": 4, \"notes\": 1, \"played\": 1, \"ticks\": 1, "
              "\"seconds\": 0.055, \"fitsEditor\": true, \"fitsOpenedObject\": true, "
              "\"fitsInterpreter\": true, \"lostSigns\": [], \"skipped\": [{\"position\": 2, "
              "\"character\": \"\\\"\"}, {\"position\": 3, \"character\": \"\\\\\"}, "
              "{\"position\": 4, \"character\": \"\\u2500\"}]}], \"queue\": {\"notes\": 1, "
              "\"queued\": 1, \"dropped\": []}}], \"fits\": true}\n");
}

}  // namespace
}  // namespace plectra
