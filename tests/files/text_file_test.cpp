// The text-file layer: what bytes read back as, what items write as, and every failure.
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "files/file_errors.h"
#include "testing/memory_file_system.h"

namespace plectra {
namespace {

using testing::MemoryFileSystem;

// The error number a call stops with, or 0 when it returns.
int errorOf(const std::function<void()>& action) {
    // Only FatalError is caught. Any other exception leaves the helper and fails the test that
    // called it.
    try {
        action();
    } catch (const FatalError& error) {
        return error.errorNumber;
    }
    return 0;
}

// One read of a case: a text field, a number field, or a read that must stop with error 62.
struct Read {
    // The kind selects the call as well as the expectation: a read past the end is tried with the
    // text reader or the number reader, which must both stop with the same error.
    enum Kind { textField, numberField, pastEndAsText, pastEndAsNumber } kind;
    // Used by textField alone; the other kinds leave it empty.
    std::string field;
    // Used by numberField alone.
    float value = 0;
};
// These four helpers keep the rows of the case table short and set only the member that their kind
// uses.
Read text(std::string field) {
    return Read{Read::textField, std::move(field)};
}
Read number(float value) {
    return Read{Read::numberField, {}, value};
}
// Tries the text reader; pastEndAsNumber does the same with the number reader.
Read pastEnd() {
    return Read{Read::pastEndAsText, {}};
}
Read pastEndAsNumber() {
    return Read{Read::pastEndAsNumber, {}};
}

// A test name made of the letters and digits of a case's description.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    // GoogleTest accepts only letters, digits and underscores here and needs the names to differ.
    // "comma first gives the empty field" becomes "comma_first_gives_the_empty_field" plus its
    // index.
    std::string name;
    for (char c : param.param.name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            // A run of other characters becomes one underscore, and none is put at the start.
            name.push_back(c);
        } else if (!name.empty() && name.back() != '_') {
            name.push_back('_');
        }
    }
    // The index keeps two names apart that would be equal after the replacement.
    return name + "_" + std::to_string(param.index);
}

// The bytes of one file and the reads made on it in order. The list need not reach the end of the
// file; a case that checks the end lists the failing read itself.
struct FieldCase {
    std::string name;
    std::string bytes;
    std::vector<Read> reads;
};

// Makes control bytes and code page bytes visible in a failed comparison: the byte C4 is shown as
// a backslash, x and C4.
std::string printable(const std::string& bytes) {
    std::string out;
    // The unsigned type matters: with a signed char a byte such as C4 would be negative, and the
    // shift below would give an index outside the digits.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            static const char digits[] = "0123456789ABCDEF";
            out += "\\x";
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

// Builds the table that both FieldRules tests run through. Text and number reads are mixed on
// purpose in some rows, because a read must leave the position where the other kind can go on.
std::vector<FieldCase> fieldCases() {
    // 100 bytes and CR LF make 102, so the next field of 50 bytes runs across the boundary at 128.
    const std::string padding100(100, 'a');
    // 127 bytes and the CR fill the block exactly, which leaves the LF as the first byte of the
    // next one. If that LF were not taken as part of the line end, the quote after it would no
    // longer be the first byte of its field.
    const std::string padding127(127, 'c');
    // Where hex digits follow the Ctrl-Z byte the literal is split, since a hex escape would
    // otherwise swallow the c and d behind it. A quote opens a quoted field only as the first
    // byte, and within it CR LF and Ctrl-Z are plain content. Ctrl-Z outside quotes is a lasting
    // end: a further read fails again. The long number row holds 255 zeros, which fill the token
    // and read as 0, so the 7 after them is the next number.
    return {
        // Text fields.
        {"empty line is the empty text", "\r\nabc\r\n", {text(""), text("abc"), pastEnd()}},
        {"line of blanks is the empty text", "   \r\nx\r\n", {text(""), text("x")}},
        {"leading blanks dropped, trailing kept", " abc \r\n", {text("abc "), pastEnd()}},
        {"comma separates two fields", "a,b\r\n", {text("a"), text("b"), pastEnd()}},
        {"comma first gives the empty field", ",x\r\n", {text(""), text("x"), pastEnd()}},
        {"quoted field keeps its comma", "\"a,b\"  ,c\r\n", {text("a,b"), text("c"), pastEnd()}},
        {"TAB inside a field is dropped", "a\tb\r\n", {text("ab"), pastEnd()}},
        {"TAB before a field is dropped", "\tx\r\n", {text("x")}},
        {"LF alone does not end a field", "ab\ncd\r\nef\r\n", {text("abcd"), text("ef")}},
        {"lines ended by LF only join", "one\ntwo\nthree\n", {text("onetwothree"), pastEnd()}},
        {"last line without CR LF, then 62", "abc\r\ndef", {text("abc"), text("def"), pastEnd()}},
        {"Ctrl-Z ends an unquoted field, then 62",
         "ab\x1A"
         "cd\r\n",
         {text("ab"), pastEnd(), pastEnd()}},
        {"Ctrl-Z after blanks is the end",
         "  \x1A"
         "x\r\n",
         {pastEnd()}},
        {"quoted field holds CR LF and Ctrl-Z",
         "\"a\r\nb\x1A\"\r\nz",
         {text("a\r\nb\x1A"), text("z"), pastEnd()}},
        {"quoted field ended by the end of the file", "\"abc", {text("abc"), pastEnd()}},
        {"quote after the first byte is stored", "a\"b\"\r\n", {text("a\"b\""), pastEnd()}},
        {"text after a closing quote starts the next field",
         "\"ab\"cd\r\n",
         {text("ab"), text("cd")}},
        {"separator step skips blanks, TAB and LF before the comma",
         "\"a\" \t\n,b",
         {text("a"), text("b")}},
        {"CR without LF ends a field", "a\rb\r\n", {text("a"), text("b")}},
        {"CR CR LF gives an empty field", "a\r\r\nb", {text("a"), text(""), text("b")}},
        {"code page 437 bytes stay unchanged", "\xC4\xC9\xBB\r\n", {text("\xC4\xC9\xBB")}},
        {"nothing but blanks before the end", "   ", {pastEnd()}},
        {"empty file", "", {pastEnd()}},
        // Number fields.
        {"numbers as writeNumber writes them",
         " 5 \r\n 20 \r\n-3 \r\n",
         {number(5), number(20), number(-3), pastEndAsNumber()}},
        {"empty line as a number is 0", "\r\n 7 \r\n", {number(0), number(7)}},
        {"abc as a number is 0", "abc\r\n", {number(0), pastEndAsNumber()}},
        {"12abc as a number is 12", "12abc\r\nx\r\n", {number(12), text("x")}},
        {"comma separates numbers", "1,2\r\n", {number(1), number(2), pastEndAsNumber()}},
        {"exponent with E", "-3.5E2 \r\n", {number(-350)}},
        {"exponent with d", "1.5d1\r\n", {number(15)}},
        {"plus sign", "+7\r\n", {number(7)}},
        {"TAB and LF dropped inside a number", "1\t2\n3\r\n", {number(123)}},
        {"Ctrl-Z ends a number, then 62", " 4\x1A", {number(4), pastEndAsNumber()}},
        {"blank ends a number; the next field follows", "5 x\r\n", {number(5), text("x")}},
        {"nothing but blanks as a number", "   ", {pastEndAsNumber()}},
        {"number at the end of the file", " 9", {number(9), pastEnd()}},
        {"a number token holds at most 255 bytes",
         std::string(255, '0') + "7\r\n",
         {number(0), number(7), pastEnd()}},
        {"numbers and texts mixed",
         " 3 \r\n\r\nabc\r\n 6 \r\n",
         {number(3), text(""), text("abc"), number(6), pastEnd()}},
        // The 128-byte block boundary.
        {"field across the block boundary",
         padding100 + "\r\n" + std::string(50, 'b') + "\r\n",
         {text(padding100), text(std::string(50, 'b')), pastEnd()}},
        {"quoted field across the block boundary",
         padding100 + "\r\n\"" + std::string(40, ',') + "\"\r\nz",
         {text(padding100), text(std::string(40, ',')), text("z")}},
        {"CR at the end of a block, LF at the start of the next",
         padding127 + "\r\n\"q,r\"\r\n",
         {text(padding127), text("q,r"), pastEnd()}},
        {"number with CR LF split by the block boundary",
         std::string(126, ' ') + "8\r\n\"q,r\"\r\n",
         {number(8), text("q,r")}},
        {"file of exactly one block",
         std::string(126, 'd') + "\r\n",
         {text(std::string(126, 'd')), pastEnd()}},
    };
}

// Each case runs twice, once with unlimited reads and once with short ones, and must give the same
// fields.
class FieldRules : public ::testing::TestWithParam<FieldCase> {};

// Reads the case's bytes with the reads it lists; the file may come in short reads as well.
void readAll(const FieldCase& fieldCase, std::optional<std::size_t> readChunk) {
    MemoryFileSystem fileSystem;
    fileSystem.addFile("CASE.TXT", fieldCase.bytes);
    fileSystem.limitReadChunk(readChunk);
    TextFiles files(fileSystem);
    // The file was added in upper case and is found under a lower case name, so the layer converts
    // names before it opens them.
    files.openForReading(1, "case.txt");
    for (std::size_t i = 0; i < fieldCase.reads.size(); ++i) {
        const Read& read = fieldCase.reads[i];
        // Counts from 1, so the trace names the read as a person would count it in the list.
        SCOPED_TRACE("read " + std::to_string(i + 1));
        switch (read.kind) {
            case Read::textField:
                // Both sides go through printable, so a difference in invisible bytes can be read
                // in the output.
                EXPECT_EQ(printable(files.readTextField(1)), printable(read.field));
                break;
            case Read::numberField: EXPECT_EQ(files.readNumberField(1), read.value); break;
            case Read::pastEndAsText:
                // The error is caught within errorOf, so the loop goes on and a second read past
                // the end can be checked on the same open file.
                EXPECT_EQ(errorOf([&] { files.readTextField(1); }), errors::kInputPastEnd);
                break;
            case Read::pastEndAsNumber:
                EXPECT_EQ(errorOf([&] { files.readNumberField(1); }), errors::kInputPastEnd);
                break;
        }
    }
}

TEST_P(FieldRules, ReadsAsListed) {
    // No limit: a read returns as much as the file system has for it.
    readAll(GetParam(), std::nullopt);
}

TEST_P(FieldRules, ReadsTheSameInShortReads) {
    // 7 does not divide 128, so the pieces never line up with the block size. A read that brings
    // fewer bytes than requested must not be taken for the end of the file.
    readAll(GetParam(), 7);
}

// Creates one test for each row and each TEST_P above, named by caseName.
INSTANTIATE_TEST_SUITE_P(TextFile, FieldRules, ::testing::ValuesIn(fieldCases()),
                         caseName<FieldCase>);

// Fixture for the tests that need their own sequence of calls rather than a table row.
class TextFileTest : public ::testing::Test {
  protected:
    MemoryFileSystem fileSystem;
    // Declared after fileSystem because it refers to it: it is built later and destroyed first, so
    // its destructor can still close files there.
    TextFiles files{fileSystem};
};

TEST_F(TextFileTest, ReadsTheFileInBlocksOf128Bytes) {
    fileSystem.addFile("BIG.TXT", std::string(300, 'x'));
    files.openForReading(1, "big.txt");
    EXPECT_EQ(files.readTextField(1), std::string(300, 'x'));
    // 300 bytes need 128 + 128 + 44, so at least three requests; one more may be needed to notice
    // the end.
    ASSERT_GE(fileSystem.readRequests().size(), 3u);
    // The last request also asks for a full block, although only 44 bytes are left.
    for (std::size_t request : fileSystem.readRequests()) EXPECT_EQ(request, kReadBlockSize);
}

TEST_F(TextFileTest, WriteNumberFiveIsBlankFiveBlank) {
    files.openForWriting(1, "n.txt");
    files.writeNumber(1, 5);
    files.writeLineEnd(1);
    files.writeText(1, "next");
    files.writeLineEnd(1);
    files.closeFile(1);
    // A number is written with a blank on either side, and the line end is a separate call, which
    // gives the five bytes 20 35 20 0D 0A.
    EXPECT_EQ(fileSystem.contents("N.TXT"), std::string("\x20\x35\x20\x0D\x0A") + "next\r\n");

    files.openForReading(1, "n.txt");
    EXPECT_EQ(files.readNumberField(1), 5.0f);
    // The number read must consume the trailing blank and the CR LF; otherwise this read would
    // return an empty field.
    EXPECT_EQ(files.readTextField(1), "next");
}

TEST_F(TextFileTest, NumbersWrittenOnePerLineReadBackUnchanged) {
    // Zero, negative values, fractions with an exact binary form, seven digits and a large power
    // of ten; the comparison below is exact, without tolerance.
    const std::vector<float> values = {0, 5, 20, -7, 1.5f, -0.25f, 1234567, 30, 50, 1e10f};
    files.openForWriting(1, "numbers.txt");
    for (float value : values) {
        files.writeNumber(1, value);
        files.writeLineEnd(1);
    }
    files.closeFile(1);
    files.openForReading(1, "numbers.txt");
    for (float value : values) EXPECT_EQ(files.readNumberField(1), value);
    // The line end after the last number is consumed with it, so nothing is left that could read
    // as a further 0.
    EXPECT_EQ(errorOf([&] { files.readNumberField(1); }), errors::kInputPastEnd);
}

// Nothing is put between items and no quotes are added; the blanks around 20 belong to the number.
// A text with a comma therefore comes back as more than one field when read.
TEST_F(TextFileTest, ItemsAreWrittenExactlyAndStandNextToEachOther) {
    files.openForWriting(2, "items.txt");
    files.writeText(2, "a,b \"c\"");
    files.writeText(2, "");
    files.writeNumber(2, 20);
    files.writeText(2, "\xC4");
    files.writeLineEnd(2);
    files.closeFile(2);
    EXPECT_EQ(fileSystem.contents("ITEMS.TXT"), "a,b \"c\" 20 \xC4\r\n");
}

TEST_F(TextFileTest, TheFileTakesItsNewContentWholeWhenItIsClosed) {
    fileSystem.addFile("LIVE.TXT", "old\r\n");
    files.openForWriting(1, "live.txt");
    files.writeText(1, "abc");
    files.writeNumber(1, 3);
    files.writeLineEnd(1);
    // Until closeFile a reader of the path sees the old content, even though three items were
    // already written.
    EXPECT_EQ(fileSystem.contents("LIVE.TXT"), "old\r\n");
    files.closeFile(1);
    EXPECT_EQ(fileSystem.contents("LIVE.TXT"), "abc 3 \r\n");
    // The temporary file must be gone under its own name after the rename.
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"LIVE.TXT"});
    // Written through a new file beside it, synced, renamed over it, the directory synced.
    EXPECT_EQ(fileSystem.steps(),
              (std::vector<std::string>{"create .LIVE.TXT.1", "write .LIVE.TXT.1",
                                        "sync .LIVE.TXT.1", "close .LIVE.TXT.1",
                                        "rename .LIVE.TXT.1 LIVE.TXT", "syncDirectory "}));
}

// closeAll is not a series of closeFile calls: it discards what is being written, while closeFile
// puts it in place. Neither the half-written text nor the new fresh.txt may appear.
TEST_F(TextFileTest, AFileBeingWrittenThatIsNotClosedLeavesTheOldOne) {
    fileSystem.addFile("OLD.TXT", std::string(1000, 'z'));
    files.openForWriting(1, "old.txt");
    files.writeText(1, "new");
    files.openForWriting(2, "fresh.txt");
    files.closeAll();  // the way out of a failure
    EXPECT_EQ(fileSystem.contents("OLD.TXT"), std::string(1000, 'z'));
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"OLD.TXT"});
    // The discarded files must give back their handles too.
    EXPECT_EQ(fileSystem.openHandles(), 0u);
}

TEST_F(TextFileTest, OpeningForWritingAndClosingEmptiesAnExistingFile) {
    fileSystem.addFile("OLD.TXT", std::string(1000, 'z'));
    files.openForWriting(1, "old.txt");
    // Closing counts as finishing even when nothing was written, so the old 1000 bytes are
    // replaced by an empty file.
    files.closeFile(1);
    EXPECT_TRUE(fileSystem.hasFile("OLD.TXT"));
    EXPECT_EQ(fileSystem.contents("OLD.TXT"), "");
}

TEST_F(TextFileTest, FileNumbersOneAndTwoAreOpenAtOnceAndCloseIndependently) {
    fileSystem.addFile("IN.TXT", "old\r\n");
    files.openForReading(1, "in.txt");
    files.openForWriting(2, "out.txt");
    EXPECT_TRUE(files.isOpen(1));
    EXPECT_TRUE(files.isOpen(2));
    // The file being written holds a handle from its opening on, not only while it is closed.
    EXPECT_EQ(fileSystem.openHandles(), 2u);
    // A field is read from number 1 and handed straight to number 2, so the two must not share a
    // buffer or position.
    files.writeText(2, files.readTextField(1));
    files.closeFile(1);
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(fileSystem.openHandles(), 1u);
    files.writeLineEnd(2);
    files.closeFile(2);
    EXPECT_EQ(fileSystem.contents("OUT.TXT"), "old\r\n");
    EXPECT_EQ(fileSystem.openHandles(), 0u);
    // A closed number can be opened again.
    files.openForReading(1, "out.txt");
    EXPECT_EQ(files.readTextField(1), "old");
}

TEST_F(TextFileTest, ClosingANumberThatIsNotOpenDoesNothing) {
    files.openForWriting(2, "x.txt");
    files.closeFile(1);
    // 0 and 3 are not usable file numbers, yet closing them is accepted quietly, whereas reading
    // or writing with them is an error.
    files.closeFile(0);
    files.closeFile(3);
    EXPECT_TRUE(files.isOpen(2));
    files.writeText(2, "still");
    files.closeFile(2);
    EXPECT_EQ(fileSystem.contents("X.TXT"), "still");
}

TEST_F(TextFileTest, CloseAllAndTheDestructorCloseEveryFile) {
    fileSystem.addFile("A.TXT", "a");
    files.openForReading(1, "a.txt");
    files.openForWriting(2, "b.txt");
    // Drops the write on b.txt and closes the reader; both numbers are free afterwards.
    files.closeAll();
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_FALSE(files.isOpen(2));
    EXPECT_EQ(fileSystem.openHandles(), 0u);
    {
        // A second object on the same file system; leaving the block runs its destructor with both
        // files still open.
        TextFiles other(fileSystem);
        other.openForReading(1, "a.txt");
        other.openForWriting(2, "c.txt");
        EXPECT_EQ(fileSystem.openHandles(), 2u);
    }
    EXPECT_EQ(fileSystem.openHandles(), 0u);
}

// --- Failures -------------------------------------------------------------------------------

struct FailureCase {
    std::string name;
    // Runs outside the try block of the test, so a FatalError here fails the test instead of
    // passing for the expected one.
    std::function<void(MemoryFileSystem&, TextFiles&)> setUp;
    std::function<void(TextFiles&)> action;
    int errorNumber;
    // The place reported with the error. It tells apart failures that share a number, such as
    // kBadFileNumber from a read and from a write.
    int location;
};

// Builds the table of failures. The three lambdas at the top cover the common starting states:
// nothing open, number 1 reading, number 1 writing.
std::vector<FailureCase> failureCases() {
    const auto nothing = [](MemoryFileSystem&, TextFiles&) {};
    const auto readingOne = [](MemoryFileSystem& fileSystem, TextFiles& files) {
        fileSystem.addFile("IN.TXT", "abc\r\n");
        files.openForReading(1, "in.txt");
    };
    const auto writingOne = [](MemoryFileSystem&, TextFiles& files) {
        files.openForWriting(1, "out.txt");
    };
    using namespace errors;
    using namespace locations;
    // The rows also settle which error wins: a bad name is reported even when the number is
    // already open. The name with a NUL byte is built with its length 7, because without it the
    // string would end after "ab".
    return {
        {"read text from a closed number", nothing, [](TextFiles& f) { f.readTextField(1); },
         kBadFileNumber, kReadField},
        {"read number from a closed number", nothing, [](TextFiles& f) { f.readNumberField(2); },
         kBadFileNumber, kReadField},
        {"write text to a closed number", nothing, [](TextFiles& f) { f.writeText(1, "x"); },
         kBadFileNumber, kWriteItem},
        {"write number to a closed number", nothing, [](TextFiles& f) { f.writeNumber(2, 1); },
         kBadFileNumber, kWriteItem},
        {"line end to a closed number", nothing, [](TextFiles& f) { f.writeLineEnd(1); },
         kBadFileNumber, kWriteItem},
        {"file number 3", nothing, [](TextFiles& f) { f.openForWriting(3, "x"); }, kBadFileNumber,
         kOpenForWriting},
        {"file number 0", nothing, [](TextFiles& f) { f.readTextField(0); }, kBadFileNumber,
         kReadField},
        {"missing file", nothing, [](TextFiles& f) { f.openForReading(1, "none.txt"); },
         kFileNotFound, kOpenForReading},
        {"write to a file opened for reading", readingOne,
         [](TextFiles& f) { f.writeText(1, "x"); }, kBadFileMode, kWriteItem},
        {"line end to a file opened for reading", readingOne,
         [](TextFiles& f) { f.writeLineEnd(1); }, kBadFileMode, kWriteItem},
        {"read from a file opened for writing", writingOne,
         [](TextFiles& f) { f.readTextField(1); }, kBadFileMode, kReadField},
        {"read a number from a file opened for writing", writingOne,
         [](TextFiles& f) { f.readNumberField(1); }, kBadFileMode, kReadField},
        {"open a number that is open for reading", readingOne,
         [](TextFiles& f) { f.openForWriting(1, "other.txt"); }, kFileAlreadyOpen, kOpenForWriting},
        {"open a number that is open for writing", writingOne,
         [](TextFiles& f) { f.openForReading(1, "out.txt"); }, kFileAlreadyOpen, kOpenForReading},
        {"disk full while writing text",
         [](MemoryFileSystem& fs, TextFiles& f) {
             f.openForWriting(1, "full.txt");
             // The limit is set after the open, so the open succeeds and the writing meets it: 6
             // bytes do not fit into 4.
             fs.diskFullAfter(4);
         },
         [](TextFiles& f) {
             f.writeText(1, "abcdef");
             // Written items may be held back until the close, so the failure can appear only
             // here. It must still be reported as kWriteItem.
             f.closeFile(1);
         },
         kDiskFull, kWriteItem},
        {"disk full at a line end",
         [](MemoryFileSystem& fs, TextFiles& f) {
             f.openForWriting(1, "full.txt");
             // Room for one byte, so the two bytes of CR LF do not fit.
             fs.diskFullAfter(1);
         },
         [](TextFiles& f) {
             f.writeLineEnd(1);
             f.closeFile(1);
         },
         kDiskFull, kWriteItem},
        {"disk full while writing a number",
         [](MemoryFileSystem& fs, TextFiles& f) {
             f.openForWriting(1, "full.txt");
             // With no room at all even the three bytes of a small number fail.
             fs.diskFullAfter(0);
         },
         [](TextFiles& f) {
             f.writeNumber(1, 5);
             f.closeFile(1);
         },
         kDiskFull, kWriteItem},
        {"no room for a new file",
         [](MemoryFileSystem& fs, TextFiles&) { fs.failOpen("NEW.TXT", OpenStatus::diskFull); },
         [](TextFiles& f) { f.openForWriting(1, "new.txt"); }, kDiskFull, kOpenForWriting},
        {"read past the end", readingOne,
         [](TextFiles& f) {
             // Takes the only field, so that the second call is the one that meets the end.
             f.readTextField(1);
             f.readTextField(1);
         },
         kInputPastEnd, kReadField},
        {"empty name for reading", nothing, [](TextFiles& f) { f.openForReading(1, ""); },
         kBadFileName, kOpenForReading},
        {"empty name for writing", nothing, [](TextFiles& f) { f.openForWriting(1, ""); },
         kBadFileName, kOpenForWriting},
        {"asterisk in a name", nothing, [](TextFiles& f) { f.openForWriting(1, "a*b.tun"); },
         kBadFileName, kOpenForWriting},
        {"question mark in a name", nothing, [](TextFiles& f) { f.openForReading(1, "a?b.tun"); },
         kBadFileName, kOpenForReading},
        {"NUL byte in a name", nothing,
         [](TextFiles& f) { f.openForWriting(1, std::string("ab\0.tun", 7)); }, kBadFileName,
         kOpenForWriting},
        {"bad name checked before the open number", readingOne,
         [](TextFiles& f) { f.openForWriting(1, "*"); }, kBadFileName, kOpenForWriting},
        {"no free handle for reading",
         [](MemoryFileSystem& fs, TextFiles&) {
             fs.addFile("IN.TXT", "x");
             fs.limitOpenHandles(0);
         },
         [](TextFiles& f) { f.openForReading(1, "in.txt"); }, kTooManyFiles, kOpenForReading},
        {"no free handle for writing",
         [](MemoryFileSystem& fs, TextFiles& f) {
             // The single handle goes to number 1 on the next line, which leaves none for the
             // second open.
             fs.limitOpenHandles(1);
             f.openForWriting(1, "one.txt");
         },
         [](TextFiles& f) { f.openForWriting(2, "two.txt"); }, kTooManyFiles, kOpenForWriting},
        {"read-only file opened for writing",
         [](MemoryFileSystem& fs, TextFiles&) {
             fs.addFile("RO.TXT", "keep");
             fs.setReadOnly("RO.TXT");
         },
         [](TextFiles& f) { f.openForWriting(1, "ro.txt"); }, kPermissionDenied, kOpenForWriting},
        {"file that may not be read",
         [](MemoryFileSystem& fs, TextFiles&) {
             fs.failOpen("SECRET.TXT", OpenStatus::accessDenied);
         },
         [](TextFiles& f) { f.openForReading(1, "secret.txt"); }, kPermissionDenied,
         kOpenForReading},
        {"directory opened for reading",
         [](MemoryFileSystem& fs, TextFiles&) { fs.addDirectory("DIR.TUN"); },
         [](TextFiles& f) { f.openForReading(1, "dir.tun"); }, kPermissionDenied, kOpenForReading},
        {"missing directory for reading", nothing,
         [](TextFiles& f) { f.openForReading(1, "nodir/x.txt"); }, kPathNotFound, kOpenForReading},
        {"missing directory for writing", nothing,
         [](TextFiles& f) { f.openForWriting(1, "nodir/x.txt"); }, kPathNotFound, kOpenForWriting},
        {"a file where a directory should be",
         [](MemoryFileSystem& fs, TextFiles&) { fs.addFile("plain", "x"); },
         [](TextFiles& f) { f.openForWriting(1, "plain/x.txt"); }, kPathNotFound, kOpenForWriting},
        {"read failure of the system",
         [](MemoryFileSystem& fs, TextFiles& f) {
             fs.addFile("BAD.TXT", std::string(200, 'x') + "\r\n");
             // The first block of 128 bytes arrives and the field is still unfinished, so the same
             // call asks for the next block and fails there. The bytes read so far are not
             // returned as a field.
             fs.failReadAt("BAD.TXT", 128);
             f.openForReading(1, "bad.txt");
         },
         [](TextFiles& f) { f.readTextField(1); }, kDeviceIoError, kReadField},
    };
}

// Runs each failure on its own file system and file table, so no row depends on another.
class FailureRules : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureRules, StopWithTheirErrorNumber) {
    const FailureCase& failure = GetParam();
    MemoryFileSystem fileSystem;
    TextFiles files(fileSystem);
    failure.setUp(fileSystem, files);
    try {
        failure.action(files);
        // Reached only when the action returns normally; FAIL then ends the test.
        FAIL() << "no error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.errorNumber, failure.errorNumber);
        EXPECT_EQ(error.location, failure.location);
    }
}

INSTANTIATE_TEST_SUITE_P(TextFile, FailureRules, ::testing::ValuesIn(failureCases()),
                         caseName<FailureCase>);

TEST_F(TextFileTest, AFullDiskLeavesTheOldFileAsItWas) {
    fileSystem.addFile("FULL.TXT", "old\r\n");
    files.openForWriting(1, "full.txt");
    files.writeText(1, "line one");
    files.writeLineEnd(1);
    // The 10 bytes of the line are already accepted at this point, so the lack of room shows up in
    // closeFile.
    fileSystem.diskFullAfter(3);
    EXPECT_EQ(errorOf([&] { files.closeFile(1); }), errors::kDiskFull);
    // The failed close still releases the number, and the checks below show that the temporary
    // file is removed and the old content kept.
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(fileSystem.contents("FULL.TXT"), "old\r\n");
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"FULL.TXT"});
}

TEST_F(TextFileTest, AFileOfManyPiecesIsWrittenInFewCallsAndAFullDiskStopsTheWriteThatMeetsIt) {
    const std::string line(1000, 'x');
    files.openForWriting(1, "big.txt");
    // 200 pieces of 1000 bytes, 200000 in all, are gathered and handed over in large portions.
    for (int i = 0; i < 200; ++i) files.writeText(1, line);
    files.closeFile(1);
    EXPECT_EQ(fileSystem.contents("BIG.TXT"), [&] {
        std::string all;
        for (int i = 0; i < 200; ++i) all += line;
        return all;
    }());
    const auto writes =
        std::count_if(fileSystem.steps().begin(), fileSystem.steps().end(),
                      [](const std::string& step) { return step.rfind("write", 0) == 0; });
    // Four calls for 200 pieces: writing each piece on its own would give 200.
    EXPECT_LE(writes, 4);
    // Once a piece does not fit, the write that handed it over is error 61 at once.
    fileSystem.diskFullAfter(1000);
    files.openForWriting(1, "big.txt");
    EXPECT_EQ(errorOf([&] {
                  // There is no closeFile inside the action, so the error must come from one of
                  // the writes.
                  for (int i = 0; i < 200; ++i) files.writeText(1, line);
              }),
              errors::kDiskFull);
    files.closeAll();
    // The second attempt failed and was dropped, so the file still has the full size of the first.
    EXPECT_EQ(fileSystem.contents("BIG.TXT").size(), 200000u);
}

TEST_F(TextFileTest, ARefusedOpenLeavesTheNumberFreeAndTheFileAlone) {
    fileSystem.addFile("RO.TXT", "keep");
    fileSystem.setReadOnly("RO.TXT");
    EXPECT_EQ(errorOf([&] { files.openForWriting(1, "ro.txt"); }), errors::kPermissionDenied);
    // A refused open must not leave the number taken; the open for reading below reuses it at
    // once.
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(fileSystem.contents("RO.TXT"), "keep");
    files.openForReading(1, "ro.txt");
    EXPECT_EQ(files.readTextField(1), "keep");
}

TEST_F(TextFileTest, ANameIsCutTo255Characters) {
    const std::string name = std::string(255, 'n') + ".txt";
    files.openForWriting(1, name);
    files.closeFile(1);
    // The cut removes ".txt" completely, and the 255 letters that remain are stored in upper case.
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{std::string(255, 'N')});
    // What lies past the 255th character is not looked at.
    files.openForReading(1, std::string(255, 'n') + "*?");
    EXPECT_TRUE(files.isOpen(1));
}

}  // namespace
}  // namespace plectra
