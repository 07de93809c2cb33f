// File names on a case-sensitive file system: only the file's own name is capitalised, an
// existing entry that differs only in case is the file, new files get the capitalised name.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "files/file_errors.h"
#include "files/name_resolution.h"
#include "files/text_file.h"
#include "testing/memory_file_system.h"

namespace plectra {
namespace {

using testing::MemoryFileSystem;

// One row of the table: what exists on the disk before the call, the name as the user typed it,
// and the path that must come back. The text in name also becomes part of the test's name, so it
// has to stay unique after the conversion below.
struct NameCase {
    std::string name;
    std::vector<std::string> filesPresent;
    std::vector<std::string> directoriesPresent;
    std::string typed;
    std::string resolved;
};

// Where several rules could apply, the rows fix their order. An existing file with the capitalised
// name comes first, then a single file that differs only in case, then the capitalised name as a
// new file. With song.tun and Song.tun both present the choice is ambiguous, so SONG.TUN is given
// even though song.tun was typed. The limit of 255 counts the directory too: "d/" takes 2 bytes
// and leaves 253 for the name.
std::vector<NameCase> nameCases() {
    return {
        {"nothing there: capitalised", {}, {}, "song.tun", "SONG.TUN"},
        {"capitals stay", {}, {}, "SONG.TUN", "SONG.TUN"},
        {"mixed case", {}, {}, "SoNg.tun", "SONG.TUN"},
        {"only letters a to z change", {}, {}, "\x82t\xC4-1_x.tun", "\x82T\xC4-1_X.TUN"},
        {"directory used as typed", {}, {"Tunes"}, "Tunes/song.tun", "Tunes/SONG.TUN"},
        {"nested directories as typed", {}, {"a/b"}, "a/b/song.tun", "a/b/SONG.TUN"},
        {"absolute path", {}, {}, "/tmp/song.tun", "/tmp/SONG.TUN"},
        {"relative path upwards", {}, {}, "../x.tun", "../X.TUN"},
        {"lower-case file made by another program", {"song.tun"}, {}, "SONG.TUN", "song.tun"},
        {"typed lower-case finds lower-case file", {"song.tun"}, {}, "song.tun", "song.tun"},
        {"mixed-case file in a directory", {"sub/Song.Tun"}, {}, "sub/song.tun", "sub/Song.Tun"},
        {"capitalised file wins over another case",
         {"SONG.TUN", "song.tun"},
         {},
         "song.tun",
         "SONG.TUN"},
        {"two other cases: neither is taken", {"song.tun", "Song.tun"}, {}, "song.tun", "SONG.TUN"},
        {"file of another directory is not taken",
         {"other/song.tun"},
         {"sub"},
         "sub/song.tun",
         "sub/SONG.TUN"},
        {"a longer name is no match", {"song.tune"}, {}, "song.tun", "SONG.TUN"},
        {"a directory of the capitalised name hides no file",
         {"song.tun"},
         {"SONG.TUN"},
         "song.tun",
         "song.tun"},
        {"a directory of another case is no match", {}, {"Song.tun"}, "song.tun", "SONG.TUN"},
        {"missing directory", {}, {}, "nodir/song.tun", "nodir/SONG.TUN"},
        {"cut to 255 characters", {}, {}, std::string(300, 'x'), std::string(255, 'X')},
        {"cut keeps the directory",
         {},
         {"d"},
         "d/" + std::string(300, 'y'),
         "d/" + std::string(253, 'Y')},
    };
}

class NameResolution : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameResolution, GivesThePathTheFileSystemSees) {
    // Files and directories are put in place first, since the result depends on which entries
    // exist. resolveFileName is called directly, without opening anything, so a wrong path shows
    // up here and not as a failed open.
    const NameCase& nameCase = GetParam();
    MemoryFileSystem fileSystem;
    for (const std::string& path : nameCase.filesPresent) fileSystem.addFile(path, "x");
    for (const std::string& path : nameCase.directoriesPresent) fileSystem.addDirectory(path);
    EXPECT_EQ(resolveFileName(fileSystem, nameCase.typed), nameCase.resolved);
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameterised test, and
// no two may be alike. The function below turns each row's description into such a name.
INSTANTIATE_TEST_SUITE_P(TextFile, NameResolution, ::testing::ValuesIn(nameCases()),
                         [](const ::testing::TestParamInfo<NameCase>& param) {
                             std::string name;
                             for (char c : param.param.name) {
                                 if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                     (c >= '0' && c <= '9')) {
                                     // Letters and digits pass unchanged. A run of other
                                     // characters gives one underscore, and none at the start:
                                     // "nothing there: capitalised" becomes
                                     // nothing_there_capitalised, with the colon and the blank
                                     // sharing one.
                                     name.push_back(c);
                                 } else if (!name.empty() && name.back() != '_') {
                                     name.push_back('_');
                                 }
                             }
                             return name;
                         });

TEST(UsableName, RefusesPatternsEmptyNamesAndNulAndCutsAt255Bytes) {
    // An empty optional means that the name is refused. The names that are accepted come back in
    // the case they were typed in, so capitalising is no part of usableName. The row with the NUL
    // gives its length of 3, because a plain literal would end at the NUL and leave just "a".
    const struct {
        std::string typed;
        std::optional<std::string> used;
    } cases[] = {
        {"song.tun", "song.tun"},
        {"", std::nullopt},
        {"a*b", std::nullopt},
        {"a?b", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"dir/*", std::nullopt},
        {std::string(255, 'x'), std::string(255, 'x')},
        {std::string(256, 'x'), std::string(255, 'x')},
        // Only the 255 bytes that are used count: a pattern beyond them is cut off.
        {std::string(255, 'x') + "*", std::string(255, 'x')},
        {" ", " "},
    };
    for (const auto& c : cases) {
        // The message gives the length and not the name, as some rows are hundreds of bytes long
        // and one holds a NUL.
        EXPECT_EQ(usableName(c.typed), c.used) << "for a name of " << c.typed.size() << " bytes";
    }
}

// Goes through TextFiles as the program does, so that resolving a name and opening the file are
// tested together. Each test gets a fresh file system, and both helpers use file number 1 and
// close it again, which lets them be called in any order.
class NamesThroughTextFiles : public ::testing::Test {
  protected:
    void write(const std::string& name, const std::string& text) {
        files.openForWriting(1, name);
        files.writeText(1, text);
        files.writeLineEnd(1);
        files.closeFile(1);
    }
    // Gives the first field of the file without its line end: a file that holds "ours" and CR LF
    // reads as "ours".
    std::string read(const std::string& name) {
        files.openForReading(1, name);
        std::string field = files.readTextField(1);
        files.closeFile(1);
        return field;
    }

    // Has to be declared before files: members are built in the order of their declaration, and
    // files is constructed from this one.
    MemoryFileSystem fileSystem;
    TextFiles files{fileSystem};
};

TEST_F(NamesThroughTextFiles, LowerAndUpperCaseNamesOpenTheSameFile) {
    // Creates SONG.TUN. The second write, typed in another mix of cases, has to replace that file,
    // so the listing at the end holds one path and both reads see the latest text.
    write("song.tun", "first");
    EXPECT_EQ(read("SONG.TUN"), "first");
    write("SONG.tun", "second");
    EXPECT_EQ(read("song.TUN"), "second");
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"SONG.TUN"});
}

TEST_F(NamesThroughTextFiles, AFileOfAnotherCaseIsReadAndReplacedInPlace) {
    fileSystem.addFile("song.tun", "theirs\r\n");
    EXPECT_EQ(read("song.tun"), "theirs");
    // The typed name matches neither the existing song.tun nor the capitalised form. The single
    // entry that differs only in case is taken, and it keeps its own spelling on the disk.
    write("Song.tun", "ours");
    // No second file that differs only in case.
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"song.tun"});
    EXPECT_EQ(fileSystem.contents("song.tun"), "ours\r\n");
}

TEST_F(NamesThroughTextFiles, ANameInAnExistingSubdirectoryWorks) {
    fileSystem.addDirectory("tunes");
    write("tunes/song.tun", "in a directory");
    // Only the part after the slash is in capitals; the directory keeps its small letters, and a
    // read typed as Song.tun reaches the same file.
    EXPECT_TRUE(fileSystem.hasFile("tunes/SONG.TUN"));
    EXPECT_EQ(read("tunes/Song.tun"), "in a directory");
}

TEST_F(NamesThroughTextFiles, ADirectoryIsNotCapitalised) {
    fileSystem.addDirectory("tunes");
    try {
        // The directory exists as tunes, and TUNES is not matched to it, so the open must end in a
        // FatalError. Reaching the next line means that it succeeded.
        files.openForWriting(1, "TUNES/song.tun");
        FAIL() << "opened in a directory that does not exist";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.errorNumber, errors::kPathNotFound);
    }
    // The attempt is recorded although it failed, which shows the path that was asked for:
    // directory as typed, file name in capitals.
    EXPECT_EQ(fileSystem.openedForWriting(), std::vector<std::string>{"TUNES/SONG.TUN"});
}

}  // namespace
}  // namespace plectra
