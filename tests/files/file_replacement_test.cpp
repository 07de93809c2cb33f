// Replacing a file whole: a failure at any step leaves the old file byte for byte and no trace
// of the new one, and gives the error number of the fatal error report.
#include "files/file_replacement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "files/file_errors.h"
#include "files/text_file.h"
#include "testing/memory_file_system.h"

namespace plectra {
namespace {

using testing::FileStep;
using testing::MemoryFileSystem;

// One way the replacement can go wrong: the step made to fail, the status the file system gives
// for it, and the error number and location that the resulting FatalError must carry.
struct StepFailure {
    // Free text that stepName turns into the test's name. Names must still differ once blanks have
    // become underscores, as GoogleTest refuses duplicates.
    const char* name;
    FileStep step;
    OpenStatus status;
    int errorNumber;
    int location;
};

std::vector<StepFailure> stepFailures() {
    using namespace errors;
    using namespace locations;
    // The location depends on the step, not on the status: a failed create is reported at
    // kOpenForWriting, and a failed write, sync, close or rename at kWriteItem. So diskFull gives
    // kDiskFull in both groups but with two different locations.
    return {
        {"no room for the new file", FileStep::create, OpenStatus::diskFull, kDiskFull,
         kOpenForWriting},
        {"no new file may be made in the directory", FileStep::create, OpenStatus::accessDenied,
         kPermissionDenied, kOpenForWriting},
        {"no free handle for the new file", FileStep::create, OpenStatus::noFreeHandle,
         kTooManyFiles, kOpenForWriting},
        {"a write that does not fit", FileStep::write, OpenStatus::diskFull, kDiskFull, kWriteItem},
        {"a sync that finds no room", FileStep::sync, OpenStatus::diskFull, kDiskFull, kWriteItem},
        {"a sync that fails", FileStep::sync, OpenStatus::otherFailure, kDeviceIoError, kWriteItem},
        {"a close that fails", FileStep::close, OpenStatus::otherFailure, kDeviceIoError,
         kWriteItem},
        {"a rename that is refused", FileStep::rename, OpenStatus::accessDenied, kPermissionDenied,
         kWriteItem},
        {"a rename that finds no room", FileStep::rename, OpenStatus::diskFull, kDiskFull,
         kWriteItem},
        {"a rename that fails", FileStep::rename, OpenStatus::otherFailure, kDeviceIoError,
         kWriteItem},
    };
}

class StepFailures : public ::testing::TestWithParam<StepFailure> {};

// For an existing file and for a new one: the failing step stops the write with its error,
// the old file (or no file) is left, and no new file stays behind.
TEST_P(StepFailures, LeaveTheOldFileAndNoTrace) {
    const StepFailure& failure = GetParam();
    // The filled optional stands for an existing file, the empty one for a name not yet in use.
    // Each pass builds its own file system, so the passes share nothing.
    for (const std::optional<std::string>& old :
         {std::optional<std::string>("old\r\n"), std::optional<std::string>()}) {
        SCOPED_TRACE(old ? "over an existing file" : "a new file");
        MemoryFileSystem fileSystem;
        TextFiles files(fileSystem);
        if (old) fileSystem.addFile("SONG.TUN", *old);
        // Armed before the open, because the create step already runs there. The failure strikes
        // once, which is why the second save further down succeeds without disarming anything.
        fileSystem.failNext(failure.step, failure.status);
        try {
            files.openForWriting(1, "song.tun");
            files.writeText(1, "new");
            files.writeLineEnd(1);
            files.closeFile(1);
            // Reached only if all four calls succeed. FAIL returns from the test body, so the
            // checks below and the remaining pass are then skipped.
            FAIL() << "no error";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.errorNumber, failure.errorNumber);
            EXPECT_EQ(error.location, failure.location);
        }
        // Has to come before the handle count and before number 1 is opened again. It must drop
        // the unfinished file, not put it in place, as the next checks show.
        files.closeAll();
        // The list covers the whole file system, so a leftover working file would show up under
        // whatever name it had.
        EXPECT_EQ(fileSystem.filePaths(),
                  old ? std::vector<std::string>{"SONG.TUN"} : std::vector<std::string>{});
        if (old) {
            EXPECT_EQ(fileSystem.contents("SONG.TUN"), *old);
        }
        EXPECT_EQ(fileSystem.openHandles(), 0u);
        // Nothing is left in the way of the next save.
        files.openForWriting(1, "song.tun");
        files.writeText(1, "again");
        files.closeFile(1);
        EXPECT_EQ(fileSystem.contents("SONG.TUN"), "again");
        EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"SONG.TUN"});
    }
}

std::string stepName(const ::testing::TestParamInfo<StepFailure>& param) {
    // For example, "no room for the new file" becomes "no_room_for_the_new_file"; GoogleTest
    // accepts only letters, digits and underscores here.
    std::string name = param.param.name;
    for (char& c : name) {
        // The cast is needed because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(FileReplacement, StepFailures, ::testing::ValuesIn(stepFailures()),
                         stepName);

TEST(FileReplacementTest, ADirectoryThatCannotBeSyncedStillHasTheNewFile) {
    MemoryFileSystem fileSystem;
    fileSystem.addFile("SONG.TUN", "old");
    // By the time this step fails the new contents are already in place, so the failure must not
    // surface: a FatalError from closeFile would go uncaught and fail the test.
    fileSystem.failNext(FileStep::syncDirectory, OpenStatus::otherFailure);
    TextFiles files(fileSystem);
    files.openForWriting(1, "song.tun");
    files.writeText(1, "new");
    files.closeFile(1);
    EXPECT_EQ(fileSystem.contents("SONG.TUN"), "new");
}

TEST(FileReplacementTest, ALinkIsWrittenThroughAndStaysALink) {
    MemoryFileSystem fileSystem;
    fileSystem.addFile("tunes/REAL.TUN", "old");
    fileSystem.addLink("SONG.TUN", "tunes/REAL.TUN");
    TextFiles files(fileSystem);
    files.openForWriting(1, "song.tun");
    files.writeText(1, "new");
    files.closeFile(1);
    EXPECT_EQ(fileSystem.contents("tunes/REAL.TUN"), "new");
    // Had the link itself been replaced, SONG.TUN would appear here as a second regular file.
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"tunes/REAL.TUN"});
    EXPECT_TRUE(fileSystem.fileExists("SONG.TUN"));
    files.openForReading(1, "song.tun");
    EXPECT_EQ(files.readTextField(1), "new");
}

TEST(FileReplacementTest, WhatIsNoRegularFileOrMayNotBeWrittenIsRefusedUntouched) {
    MemoryFileSystem fileSystem;
    fileSystem.addSpecialFile("FIFO.TUN");
    fileSystem.addDirectory("DIR.TUN");
    fileSystem.addFile("RO.TUN", "keep");
    fileSystem.setReadOnly("RO.TUN");
    // The link is added before its target exists; the target only matters when the name is opened.
    fileSystem.addLink("ZERO.TUN", "/dev/zero");
    fileSystem.addSpecialFile("/dev/zero");
    TextFiles files(fileSystem);
    for (const char* name : {"fifo.tun", "dir.tun", "ro.tun", "zero.tun"}) {
        SCOPED_TRACE(name);
        try {
            files.openForWriting(1, name);
            FAIL() << "opened";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.errorNumber, errors::kPermissionDenied);
            EXPECT_EQ(error.location, locations::kOpenForWriting);
        }
        EXPECT_FALSE(files.isOpen(1));
    }
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{"RO.TUN"});
    EXPECT_EQ(fileSystem.contents("RO.TUN"), "keep");
    // No step was recorded at all, so the refusal comes before anything is created, not through
    // cleaning up afterwards.
    EXPECT_TRUE(fileSystem.steps().empty());
}

TEST(FileReplacementTest, ANewFileNeverTakesANameThatIsTaken) {
    MemoryFileSystem fileSystem;
    fileSystem.addFile("TAKEN.TUN", "theirs");
    fileSystem.addSpecialFile("FIFO.TUN");
    // A link to nothing still occupies its name, even though no file can be reached through it.
    fileSystem.addLink("LINK.TUN", "NOWHERE.TUN");
    for (const char* name : {"TAKEN.TUN", "FIFO.TUN", "LINK.TUN"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(openReplacement(fileSystem, name, ReplaceMode::createNew).status, OpenStatus::ok);
    }
    // The name is free at this point and is taken only before the commit, so the check at opening
    // is not enough and commit has to make it again.
    OpenResult late = openReplacement(fileSystem, "LATE.TUN", ReplaceMode::createNew);
    ASSERT_EQ(late.status, OpenStatus::ok);
    late.handle->write("mine", 4);
    fileSystem.addFile("LATE.TUN", "theirs");
    EXPECT_EQ(late.handle->commit(), OpenStatus::nameTaken);
    EXPECT_EQ(fileSystem.contents("LATE.TUN"), "theirs");
    // The refused commit has already removed its own working file, although the handle is still
    // alive here.
    EXPECT_EQ(fileSystem.filePaths(), (std::vector<std::string>{"LATE.TUN", "TAKEN.TUN"}));
}

TEST(FileReplacementTest, AnOpenReaderOfTheOldFileKeepsReadingTheOldBytes) {
    MemoryFileSystem fileSystem;
    fileSystem.addFile("SONG.TXT", "old line\r\n*\r\n");
    TextFiles files(fileSystem);
    files.openForReading(1, "song.txt");
    // Both numbers are open on the same name at once. The new text goes to a separate file, so
    // number 1 stays on the old one even after the close of number 2 has switched the name over.
    files.openForWriting(2, "song.txt");
    files.writeText(2, "new");
    files.closeFile(2);
    EXPECT_EQ(files.readTextField(1), "old line");
    EXPECT_EQ(fileSystem.contents("SONG.TXT"), "new");
}

}  // namespace
}  // namespace plectra
