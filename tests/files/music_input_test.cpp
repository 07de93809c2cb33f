// plectra-zzt's input: code exports (CR LF or LF, up to the * line), tune files through the
// tune file's own loader, a music text, standard input, and every kind of input it refuses.
#include "files/music_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "files/tune_file.h"
#include "testing/memory_file_system.h"
#include "tune/tune_commands.h"
#include "tune/tune_state.h"

namespace plectra {
namespace {

using testing::MemoryFileSystem;

// Drops everything but the music of each line and keeps the order, so that a test can compare a
// whole input with one list. An input that was refused gives an empty list here, which is why the
// callers look at ok() or error as well.
std::vector<std::string> musicOf(const MusicInput& input) {
    std::vector<std::string> music;
    for (const MusicLine& line : input.lines) music.push_back(line.music);
    return music;
}

// The bytes of a tune file that the editor's save writes for the notes (line, fret).
std::string savedTune(const std::vector<std::pair<int, int>>& notes) {
    TuneState tune;
    resetTune(tune);
    for (const auto& [line, fret] : notes) {
        // addNote is given only the fret and takes the line from the tune, so currentLine has to
        // be set before each call.
        tune.currentLine = static_cast<float>(line);
        addNote(tune, fret);
    }
    MemoryFileSystem fileSystem;
    TextFiles files(fileSystem);
    // The name is already in capitals, so the save creates exactly this entry and contents() below
    // finds it under the same name.
    saveTuneFile(tune, files, "T.TUN");
    return fileSystem.contents("T.TUN");
}

TEST(MusicInputTest, ACodeExportGivesItsPlayLinesUpToTheEndLine) {
    // One export with every kind of line: the command in capitals and in small letters, an empty
    // line, a bare #PLAY, the end line and a line after it. The empty line adds no entry, the bare
    // #PLAY adds one with empty music, and "after" is not read, which leaves three entries.
    const std::string crlf = "#PLAY g++e-c#\r\n#play cde\r\n\r\n#PLAY\r\n*\r\n#PLAY after\r\n";
    std::string lf = crlf;
    // The search resumes at the erased position and not one further, because the erase moves the
    // following byte into that place.
    for (std::size_t at = lf.find('\r'); at != std::string::npos; at = lf.find('\r')) {
        lf.erase(at, 1);
    }
    // The same three lines must come out with CR LF, with LF alone, with a closing 0x1A byte and
    // with an empty line in front.
    for (const std::string& bytes : {crlf, lf, crlf + "\x1A", std::string("\r\n") + crlf}) {
        const MusicInput input = readMusicBytes(bytes);
        ASSERT_TRUE(input.ok()) << input.error;
        EXPECT_EQ(input.source, MusicSource::codeExport);
        EXPECT_EQ(musicOf(input), (std::vector<std::string>{"g++e-c#", "cde", ""}));
        // The line keeps its text as it was written, small letters included; only music has the
        // command taken off.
        EXPECT_EQ(input.lines[1].line, "#play cde");
    }
}

TEST(MusicInputTest, ACodeExportWithoutItsEndLineIsRead) {
    // As split writes it for inserting into an object.
    const MusicInput input = readMusicBytes("#PLAY cd\r\n#PLAY ef\r\n");
    ASSERT_TRUE(input.ok());
    EXPECT_EQ(musicOf(input), (std::vector<std::string>{"cd", "ef"}));
}

TEST(MusicInputTest, ATuneFileGivesItsCodeText) {
    // F3 A0 E4 A20 F0 F1.
    const std::string bytes = savedTune({{6, 3}, {1, 0}, {5, 4}, {1, 20}, {6, 0}, {6, 1}});
    const MusicInput input = readMusicBytes(bytes);
    ASSERT_TRUE(input.ok()) << input.error;
    EXPECT_EQ(input.source, MusicSource::tuneFile);
    ASSERT_EQ(input.lines.size(), 1u);
    // Each note gives its own piece of the text: F3 is g, A0 is ++e, E4 is -c#, A20 is +++c, F0 is
    // ---e and F1 is f. The signs stand before the letter they belong to.
    EXPECT_EQ(input.lines[0].music, "g++e-c#+++c---ef");
    EXPECT_EQ(input.lines[0].line, "#PLAY g++e-c#+++c---ef");
    // A new tune has an empty code text, and an empty line.
    const MusicInput empty = readMusicBytes(savedTune({}));
    ASSERT_TRUE(empty.ok()) << empty.error;
    EXPECT_EQ(musicOf(empty), (std::vector<std::string>{""}));
    // Empty lines after the last value are no harm.
    EXPECT_TRUE(readMusicBytes(bytes + "\r\n\r\n").ok());
}

TEST(MusicInputTest, ATuneFileCutShortAnywhereIsRefused) {
    const std::string bytes = savedTune({{6, 3}, {1, 0}, {5, 4}, {1, 20}});
    // The file ends with CR LF, whose CR is at size - 3 + 1. Searching backwards from size - 3
    // therefore skips that pair and finds the one before it; adding 2 gives the offset where the
    // last value's line begins. Each shorter cut loses that value entirely.
    const std::size_t lastLine = bytes.rfind("\r\n", bytes.size() - 3) + 2;
    for (std::size_t size = 2; size < lastLine; ++size) {  // one byte is a blank
        const MusicInput input = readMusicBytes(bytes.substr(0, size));
        ASSERT_FALSE(input.ok()) << size;
        EXPECT_EQ(input.error, "the tune file ends before its last value (is it cut short?)")
            << size;
    }
}

TEST(MusicInputTest, InputsThatAreNeitherAreRefusedWithTheReason) {
    const std::string tune = savedTune({{6, 3}});
    // 51 columns: the grids end after column 50.
    std::string tooManyColumns = " 51 \r\ng\r\n 0 \r\n 0 \r\n";
    // Each cell is a number line and a character line, 300 pairs for 50 columns of 6 lines. The
    // pair added after the loop is the first that would belong to column 51.
    for (int cell = 0; cell < 50 * 6; ++cell) tooManyColumns += " 0 \r\n\xC4\r\n";
    tooManyColumns += " 0 \r\n\xC4\r\n";
    struct Case {
        std::string bytes;
        std::string error;
    };
    // The numbers in the messages follow from the bytes. "#PLAY c" with CR LF is 9 bytes, so the
    // escape byte is at offset 9, and 6 + 65530 characters make 65536. Literals are split after a
    // hex escape where the next character is a hex digit, which the escape would otherwise
    // swallow. The last case is also one overlong line, so its message shows that the total size
    // is checked before the line length.
    const std::vector<Case> cases = {
        {"", "it is empty"},
        {"\x1A", "it is empty"},
        {" \r\n\t\r\n", "it holds nothing but blanks and empty lines"},
        {std::string("\x7F"
                     "ELF\x02\x01",
                     6),
         "it is not a text file (byte 0x02 at offset 4)"},
        {"#PLAY c\r\n\x1B[0m\r\n", "it is not a text file (byte 0x1B at offset 9)"},
        {"#PLAY " + std::string(65530, 'c') + "\r\n",
         "line 1 is 65536 characters long; lines of up to 65535 are read"},
        {"A\xC4\xC4"
         "3\r\n",
         "it is neither a code export (#PLAY lines, then a * line) nor a "
         "tune file (.TUN)"},
        {"#PLAYcde\r\n",
         "it is neither a code export (#PLAY lines, then a * line) nor a tune "
         "file (.TUN)"},
        {"#PLAY c\r\n#END\r\n*\r\n",
         "line 2 is neither a #PLAY line nor the * end line of a code export"},
        {"*\r\n#PLAY c\r\n", "the code export holds no #PLAY line"},
        {" 0 \r\nhello\r\n 0 \r\n 0 \r\n 6 \r\n",
         "it starts with a number but its values are not a tune file's"},
        {tooManyColumns, "the tune file names more columns than a tune has"},
        {tune + " 7 \r\n", "more follows the last value of the tune file (line 30)"},
        {std::string(kMaxMusicInputBytes + 1, 'c'),
         "it is larger than 16 MiB, far more than any code export or tune file"},
    };
    for (const Case& c : cases) {
        const MusicInput input = readMusicBytes(c.bytes);
        EXPECT_FALSE(input.ok()) << c.error;
        EXPECT_EQ(input.error, c.error);
        // A refusal hands over no lines at all, even where good #PLAY lines came before the bad
        // one, as in the #END case.
        EXPECT_TRUE(input.lines.empty()) << c.error;
    }
    // The longest line that is read.
    EXPECT_TRUE(readMusicBytes("#PLAY " + std::string(65529, 'c') + "\r\n").ok());
}

TEST(MusicInputTest, AMusicTextIsOneLine) {
    const MusicInput input = musicFromText("g++e-c#");
    ASSERT_TRUE(input.ok());
    EXPECT_EQ(input.source, MusicSource::text);
    ASSERT_EQ(input.lines.size(), 1u);
    // The command is put in front of the bare text, so that a music text has the same two members
    // filled as a line from a file.
    EXPECT_EQ(input.lines[0].line, "#PLAY g++e-c#");
    EXPECT_EQ(input.lines[0].music, "g++e-c#");
}

TEST(MusicInputTest, AFileIsReadUnderExactlyItsName) {
    MemoryFileSystem fileSystem;
    fileSystem.addFile("song.txt", "#PLAY c\r\n*\r\n");
    fileSystem.addFile("SONG.TXT", "#PLAY d\r\n*\r\n");
    EXPECT_EQ(musicOf(readMusicFile(fileSystem, "song.txt")), (std::vector<std::string>{"c"}));
    EXPECT_EQ(musicOf(readMusicFile(fileSystem, "SONG.TXT")), (std::vector<std::string>{"d"}));
    // With song.txt and SONG.TXT both present, a third spelling finds neither: this reader does no
    // capitalising and no search for other cases, unlike the names that go through TextFiles.
    EXPECT_EQ(readMusicFile(fileSystem, "Song.txt").error, "no such file");
    fileSystem.addFile("LOCKED.TXT", "#PLAY c\r\n");
    fileSystem.failOpen("LOCKED.TXT", OpenStatus::accessDenied);
    EXPECT_EQ(readMusicFile(fileSystem, "LOCKED.TXT").error, "permission denied");
    fileSystem.addDirectory("SONGS");
    // The same open status as for LOCKED.TXT gives another message here, because the entry is a
    // directory and not a file.
    fileSystem.failOpen("SONGS", OpenStatus::accessDenied);
    EXPECT_EQ(readMusicFile(fileSystem, "SONGS").error, "it is a directory, or cannot be reached");
    fileSystem.addFile("BAD.TXT", "#PLAY c\r\n*\r\n");
    // This file opens and then fails while it is being read, which is a different path from the
    // failed opens above.
    fileSystem.failReadAt("BAD.TXT", 3);
    EXPECT_EQ(readMusicFile(fileSystem, "BAD.TXT").error, "it cannot be read (is it a directory?)");
    // Checked last, so that it covers the reads that succeeded, the refused opens and the read
    // that broke off: each has to give its handle back.
    EXPECT_EQ(fileSystem.openHandles(), 0u);
}

TEST(MusicInputTest, StandardInputIsReadToItsEnd) {
    // A single line of 60006 characters, still under the limit of 65535, must arrive whole from
    // the stream and not in pieces.
    std::istringstream in("#PLAY " + std::string(60000, 'c') + "\n#PLAY d\n*\n");
    const MusicInput input = readMusicStream(in);
    ASSERT_TRUE(input.ok()) << input.error;
    ASSERT_EQ(input.lines.size(), 2u);
    EXPECT_EQ(input.lines[0].music.size(), 60000u);
    std::istringstream empty("");
    EXPECT_EQ(readMusicStream(empty).error, "it is empty");
}

}  // namespace
}  // namespace plectra
