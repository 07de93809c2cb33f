// The POSIX file system on real files in a scratch directory.
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "files/file_errors.h"
#include "files/file_replacement.h"
#include "files/text_file.h"

namespace plectra {
namespace {

// The descriptors this process has open.
std::set<int> openDescriptors() {
    // Listing the directory takes a descriptor itself, so the set also holds that number, although
    // it is closed again when the caller gets the set. Two calls still agree when the same files
    // are open, because a new descriptor takes the lowest free number.
    std::set<int> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        descriptors.insert(std::stoi(entry.path().filename().string()));
    }
    return descriptors;
}

// Run in a child process: lowers the descriptor limit to the descriptors already open, then
// opens the file both ways; exits with 0 when both opens report no free handle.
[[noreturn]] void openWithNoDescriptorLeft(const std::string& file) {
    // The set is ordered, so its last element is the highest number. It may be the one the listing
    // itself used, which is free again by now; the loop below fills it like the other gaps.
    const int highest = *openDescriptors().rbegin();
    // The limit is one more than the highest number allowed: with 5 as the highest, a limit of 6
    // leaves 0 to 5. The hard limit is lowered too, and a process without privileges cannot raise
    // that again, hence the child process.
    const rlimit limit{static_cast<rlim_t>(highest + 1), static_cast<rlim_t>(highest + 1)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // Going upwards matters: open() takes the lowest free number, which is fd itself as long as
    // everything below it is in use. After the loop no number under the limit is free.
    for (int fd = 0; fd <= highest; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", O_RDONLY);  // fill the gaps
    }
    PosixFileSystem system;
    const bool full = system.openForReading(file).status == OpenStatus::noFreeHandle &&
                      system.createTemporaryBeside(file).status == OpenStatus::noFreeHandle;
    // Leaves at once, without running destructors or exit handlers that belong to the parent's
    // test run; the parent sees only the exit status.
    std::_Exit(full ? 0 : 1);
}

// Gives each test an empty directory of its own and the file system under test. The helpers look
// at the files by way of the standard library, so that they do not rely on the code they check.
// The members are public because a free function further down uses them from a child process.
class PosixFileSystemTest : public ::testing::Test {
  public:
    PosixFileSystemTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plectra-files-XXXXXX").string();
        // mkdtemp() replaces the X's in place, so it needs the string's own buffer, and the
        // pattern is the real name afterwards. The exception keeps the test body from running
        // without a directory.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
        directory = pattern;
    }
    ~PosixFileSystemTest() override {
        // The calls that are given this report failure in it instead of throwing, so a directory
        // that is already gone does not count as a failed test.
        std::error_code ignored;
        // Make everything removable again first.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(directory, ignored)) {
            ::chmod(entry.path().c_str(), 0700);
        }
        // Symbolic links are removed themselves and not followed, so the links to devices and to
        // other directories do not lead out of the scratch directory.
        std::filesystem::remove_all(directory, ignored);
    }

    std::string path(const std::string& name) const { return directory + "/" + name; }
    // The stream is a temporary and is closed at the end of the statement, so the bytes are in the
    // file when this returns. An existing file is overwritten in place, and a failure goes
    // unreported.
    void makeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // A missing file gives an empty string just as an empty one does; where the difference counts,
    // look at entries() as well.
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists the bare names, sorted because a directory has no fixed order. Hidden names are
    // included, so a temporary file left behind shows up in a comparison. Subdirectories appear by
    // name but are not entered.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Writes the bytes through a replacement of the file and commits it; gives the status.
    OpenStatus replace(const std::string& target, const std::string& bytes,
                       ReplaceMode mode = ReplaceMode::replace) {
        OpenResult out = openReplacement(fileSystem, target, mode);
        if (out.status != OpenStatus::ok) return out.status;
        // Returning here drops the handle without a commit, which leaves the target as it was.
        if (out.handle->write(bytes.data(), bytes.size()) != bytes.size()) {
            return OpenStatus::diskFull;
        }
        return out.handle->commit();
    }
    mode_t modeOf(const std::string& name) const {
        // Cleared first, so a file that cannot be examined gives mode 0. A symbolic link is
        // followed: the bits are those of the file it leads to.
        struct stat status {};
        ::stat(path(name).c_str(), &status);
        return status.st_mode & 07777;
    }
    // Turns a FatalError into its number so that it can be compared; 0 means that nothing was
    // thrown. Other exceptions pass through and fail the test.
    static int errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const FatalError& error) {
            return error.errorNumber;
        }
        return 0;
    }

    std::string directory;
    PosixFileSystem fileSystem;
};

TEST_F(PosixFileSystemTest, WritesAndReadsBackBytes) {
    // The length of 6 keeps the zero byte, at which the literal would otherwise end. With the 300
    // letters the file has 306 bytes, among them a line end and a byte above 127 that must not be
    // converted.
    const std::string bytes = std::string("a\0b\xC4\r\n", 6) + std::string(300, 'z');
    ASSERT_EQ(replace(path("f.txt"), bytes), OpenStatus::ok);
    EXPECT_EQ(contents("f.txt"), bytes);
    EXPECT_EQ(entries(), std::vector<std::string>{"f.txt"});
    OpenResult in = fileSystem.openForReading(path("f.txt"));
    ASSERT_EQ(in.status, OpenStatus::ok);
    std::string read(400, '\0');
    std::size_t total = 0;
    // A count of 0 is the end of the file, and a missing count would be an error. Full reads bring
    // 128, 128 and 50 bytes; adding up the real counts also allows for shorter ones.
    for (;;) {
        const auto count = in.handle->read(read.data() + total, 128);
        ASSERT_TRUE(count.has_value());
        if (*count == 0) break;
        total += *count;
    }
    EXPECT_EQ(read.substr(0, total), bytes);
}

TEST_F(PosixFileSystemTest, TheOldFileStaysWholeUntilTheCommitAndWithoutOne) {
    makeFile("old.txt", std::string(1000, 'o'));
    {
        // The block ends without a commit, so the end of the handle has to remove the new content
        // and leave the old file alone.
        OpenResult out = openReplacement(fileSystem, path("old.txt"));
        ASSERT_EQ(out.status, OpenStatus::ok);
        EXPECT_EQ(out.handle->write("new", 3), 3u);
        EXPECT_EQ(contents("old.txt"), std::string(1000, 'o'));
        // The new content waits in a hidden file of its own beside the old one.
        const std::vector<std::string> names = entries();
        ASSERT_EQ(names.size(), 2u);
        // rfind() with position 0 only looks at the start, so this asks whether the name begins
        // that way. The hidden file is the first entry because a dot sorts before the letter o.
        EXPECT_EQ(names[0].rfind(".old.txt.", 0), 0u) << names[0];
    }
    EXPECT_EQ(contents("old.txt"), std::string(1000, 'o'));
    EXPECT_EQ(entries(), std::vector<std::string>{"old.txt"});
    ASSERT_EQ(replace(path("old.txt"), "new"), OpenStatus::ok);
    EXPECT_EQ(contents("old.txt"), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"old.txt"});
}

TEST_F(PosixFileSystemTest, EachTemporaryFileHasANameOfItsOwn) {
    // A file left behind by a program that was killed half-way does not stand in the way.
    TemporaryFile first = fileSystem.createTemporaryBeside(path("song.tun"));
    // Both are made for the same target while the first is still there, so the second has to find
    // another name and not fail or share the file.
    TemporaryFile second = fileSystem.createTemporaryBeside(path("song.tun"));
    ASSERT_EQ(first.status, OpenStatus::ok);
    ASSERT_EQ(second.status, OpenStatus::ok);
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(replace(path("song.tun"), "tune"), OpenStatus::ok);
    EXPECT_EQ(contents("song.tun"), "tune");
    // A name too long to take the target's name in it still gets a temporary name.
    const std::string longName(250, 'n');
    // File names are usually limited to 255 bytes. The two dots around the target's name already
    // make 252 of the 250, which leaves three for the part that tells temporary files apart.
    EXPECT_EQ(replace(path(longName), "long"), OpenStatus::ok);
    EXPECT_EQ(contents(longName), "long");
}

// The new content arrives in a different file, so the old bits have to be carried over to it. A
// file that did not exist gets 0666 less the umask.
TEST_F(PosixFileSystemTest, AReplacedFileKeepsItsPermissionBitsAndANewOneGetsTheUsual) {
    makeFile("kept.txt", "old");
    ::chmod(path("kept.txt").c_str(), 0640);
    ASSERT_EQ(replace(path("kept.txt"), "new"), OpenStatus::ok);
    EXPECT_EQ(modeOf("kept.txt"), 0640u);
    // 0666 without the bits of 027 is 0640. The umask belongs to the whole process, so the former
    // one is put back before the result is examined.
    const mode_t mask = ::umask(027);
    ASSERT_EQ(replace(path("fresh.txt"), "new"), OpenStatus::ok);
    ::umask(mask);
    EXPECT_EQ(modeOf("fresh.txt"), 0640u);
}

TEST_F(PosixFileSystemTest, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    std::filesystem::create_directory(path("elsewhere"));
    makeFile("elsewhere/real.tun", "old");
    // A relative link target counts from the directory that holds the link, not from the current
    // directory of the process.
    std::filesystem::create_symlink("elsewhere/real.tun", path("SONG.TUN"));
    // A link to a link, given by an absolute path.
    std::filesystem::create_symlink(path("SONG.TUN"), path("ALIAS.TUN"));
    // Renaming the new file onto the link itself would replace the link by a plain file; the link
    // has to be resolved first and the file it leads to replaced.
    ASSERT_EQ(replace(path("SONG.TUN"), "new"), OpenStatus::ok);
    EXPECT_TRUE(std::filesystem::is_symlink(path("SONG.TUN")));
    EXPECT_EQ(contents("elsewhere/real.tun"), "new");
    ASSERT_EQ(replace(path("ALIAS.TUN"), "newer"), OpenStatus::ok);
    EXPECT_TRUE(std::filesystem::is_symlink(path("ALIAS.TUN")));
    EXPECT_EQ(contents("elsewhere/real.tun"), "newer");
    // No temporary file remains beside the links, and both links are still there.
    EXPECT_EQ(entries(), (std::vector<std::string>{"ALIAS.TUN", "SONG.TUN", "elsewhere"}));
    // A link that leads nowhere yet: the file is made where it leads.
    std::filesystem::create_symlink("elsewhere/later.tun", path("LATER.TUN"));
    ASSERT_EQ(replace(path("LATER.TUN"), "made"), OpenStatus::ok);
    EXPECT_EQ(contents("elsewhere/later.tun"), "made");
    // A loop of links cannot be written.
    std::filesystem::create_symlink("LOOP2", path("LOOP1"));
    std::filesystem::create_symlink("LOOP1", path("LOOP2"));
    // LOOP1 leads to LOOP2 and back again, so following the links has to give up at some point and
    // report a failure.
    EXPECT_EQ(replace(path("LOOP1"), "x"), OpenStatus::otherFailure);
}

TEST_F(PosixFileSystemTest, ANewNameIsNeverTakenFromAnotherFile) {
    makeFile("taken.tun", "theirs");
    EXPECT_EQ(replace(path("taken.tun"), "mine", ReplaceMode::createNew), OpenStatus::nameTaken);
    EXPECT_EQ(contents("taken.tun"), "theirs");
    // The name is taken between the open and the commit.
    OpenResult out = openReplacement(fileSystem, path("late.tun"), ReplaceMode::createNew);
    ASSERT_EQ(out.status, OpenStatus::ok);
    out.handle->write("mine", 4);
    // Made after the open had found the name free. What was learnt at the open no longer holds, so
    // commit() itself has to refuse a name that exists.
    makeFile("late.tun", "theirs");
    EXPECT_EQ(out.handle->commit(), OpenStatus::nameTaken);
    EXPECT_EQ(contents("late.tun"), "theirs");
    // A link, even one that leads nowhere, takes its name.
    std::filesystem::create_symlink("nowhere.tun", path("link.tun"));
    EXPECT_EQ(replace(path("link.tun"), "mine", ReplaceMode::createNew), OpenStatus::nameTaken);
    // exists() follows the link, so this shows that nothing was created at the place it leads to.
    EXPECT_FALSE(std::filesystem::exists(path("nowhere.tun")));
    EXPECT_EQ(replace(path("free.tun"), "mine", ReplaceMode::createNew), OpenStatus::ok);
    EXPECT_EQ(contents("free.tun"), "mine");
    // The refused handle for late.tun is still alive here, so its commit must already have removed
    // the temporary file.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"free.tun", "late.tun", "link.tun", "taken.tun"}));
}

// open() gives the same error for a missing file and for a missing directory on the way to it, yet
// the two statuses must differ: none.txt lacks only its last part, nodir/x.txt already lacks its
// directory. A plain file used as a directory counts as a missing path.
TEST_F(PosixFileSystemTest, MissingFileAndMissingDirectoryAreTold) {
    EXPECT_EQ(fileSystem.openForReading(path("none.txt")).status, OpenStatus::notFound);
    EXPECT_EQ(fileSystem.openForReading(path("nodir/x.txt")).status, OpenStatus::pathNotFound);
    EXPECT_EQ(fileSystem.openForReading(path("a/b/x.txt")).status, OpenStatus::pathNotFound);
    EXPECT_EQ(replace(path("nodir/x.txt"), "x"), OpenStatus::pathNotFound);
    makeFile("plain", "x");
    EXPECT_EQ(fileSystem.openForReading(path("plain/x.txt")).status, OpenStatus::pathNotFound);
    EXPECT_EQ(replace(path("plain/x.txt"), "x"), OpenStatus::pathNotFound);
    // The failed writes made neither directories nor temporary files.
    EXPECT_EQ(entries(), std::vector<std::string>{"plain"});
}

// Names under which something other than a regular file stands: each is refused for reading
// and for writing, at once and without a byte read or written, and stays what it was.
TEST_F(PosixFileSystemTest, WhatIsNoRegularFileIsRefusedAtOnceBothWays) {
    std::filesystem::create_directory(path("sub"));
    // Opening a FIFO in the ordinary way waits for the other end, and nobody opens it here: a file
    // system that did so would hang this test.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // Reading /dev/zero never comes to an end, so the refusal has to rest on the kind of file and
    // not on its content.
    std::filesystem::create_symlink("/dev/zero", path("zero"));
    std::filesystem::create_symlink("/dev/null", path("null"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = path("socket");
    // The address has a short array of fixed size for the path. A longer scratch path leaves out
    // the socket and keeps the other names; the strict comparison reserves one byte for the
    // closing zero.
    const bool haveSocket = socketPath.size() < sizeof(address.sun_path);
    if (haveSocket) {
        // copy() adds no zero at the end; it is there because the address was cleared when it was
        // made.
        socketPath.copy(address.sun_path, socketPath.size());
        ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }
    std::vector<std::string> names = {"sub", "fifo", "zero", "null"};
    if (haveSocket) names.push_back("socket");
    for (const std::string& name : names) {
        // Adds the name to each failure message from this round of the loop.
        SCOPED_TRACE(name);
        EXPECT_EQ(fileSystem.openForReading(path(name)).status, OpenStatus::accessDenied);
        EXPECT_EQ(replace(path(name), "x"), OpenStatus::accessDenied);
    }
    ::close(listening);
    // The devices are also asked for directly, without a link in between.
    EXPECT_EQ(fileSystem.openForReading("/dev/zero").status, OpenStatus::accessDenied);
    EXPECT_EQ(replace("/dev/null", "x"), OpenStatus::accessDenied);
    EXPECT_TRUE(std::filesystem::is_fifo(path("fifo")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("zero")));
    // Compares the text of the link, to show that the refused write did not put a file in its
    // place.
    EXPECT_EQ(std::filesystem::read_symlink(path("null")), "/dev/null");
}

// Run in a child process, as a user who is not root (root may write every file): the refusals
// of files and directories that may not be written. Exits with 0 when each holds, else with
// the number of the first check that failed.
[[noreturn]] void refuseWhatMayNotBeWritten(const PosixFileSystemTest& test) {
    constexpr uid_t kNobody = 65534;
    // The group goes first, because after setuid() the process would no longer have the right to
    // change it. Status 90 tells this failure apart from the numbers of the checks. A user other
    // than root simply stays who they are.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::_Exit(90);
    PosixFileSystem fileSystem;
    // The fixture's own replace() is not const and cannot be called through the reference, so this
    // repeats it for the child's file system.
    const auto replace = [&](const std::string& target) {
        OpenResult out = openReplacement(fileSystem, target);
        if (out.status != OpenStatus::ok) return out.status;
        out.handle->write("x", 1);
        return out.handle->commit();
    };
    int check = 0;
    // Counts the checks and ends the child at the first that fails: status 5, for example, is the
    // refused replacement of locked/open.txt.
    const auto expect = [&](bool holds) {
        ++check;
        if (!holds) std::_Exit(check);
    };
    // Made after the change of user, so the file belongs to the child, which may then change its
    // mode.
    test.makeFile("ro.txt", "keep");
    ::chmod(test.path("ro.txt").c_str(), 0444);
    // Renaming over a file needs only a writable directory, and this directory is writable. The
    // refusal therefore has to come from looking at the permissions of the file itself.
    expect(replace(test.path("ro.txt")) == OpenStatus::accessDenied);
    expect(test.contents("ro.txt") == "keep");
    expect(fileSystem.openForReading(test.path("ro.txt")).status == OpenStatus::ok);
    ::chmod(test.path("ro.txt").c_str(), 0000);
    expect(fileSystem.openForReading(test.path("ro.txt")).status == OpenStatus::accessDenied);
    // A file that may be written, in a directory that may not: there is no place beside it for
    // the new content, so it is refused as well.
    ::mkdir(test.path("locked").c_str(), 0700);
    test.makeFile("locked/open.txt", "keep");
    ::chmod(test.path("locked").c_str(), 0555);
    expect(replace(test.path("locked/open.txt")) == OpenStatus::accessDenied);
    expect(replace(test.path("locked/new.txt")) == OpenStatus::accessDenied);
    expect(test.contents("locked/open.txt") == "keep");
    // Through the text layer: error 75, as for a file that may not be opened at all.
    TextFiles files(fileSystem);
    try {
        files.openForWriting(1, test.path("locked/open.txt"));
        // Reached only if the open did not throw; 80 lies well above the numbers that the checks
        // can reach.
        std::_Exit(80);
    } catch (const FatalError& error) {
        expect(error.errorNumber == errors::kPermissionDenied);
    }
    std::_Exit(0);
}

TEST_F(PosixFileSystemTest, AFileOrDirectoryTheUserMayNotWriteIsAccessDenied) {
    // Root gives the scratch directory to the user the child becomes.
    if (::geteuid() == 0) ::chmod(directory.c_str(), 0777);
    // The child gives up its user for good, but the test process keeps its own. The empty pattern
    // accepts whatever the child prints.
    EXPECT_EXIT(refuseWhatMayNotBeWritten(*this), ::testing::ExitedWithCode(0), "");
}

TEST_F(PosixFileSystemTest, NoFreeHandleWhenTheProcessHasNoDescriptorLeft) {
    makeFile("f.txt", "x");
    const std::string file = path("f.txt");
    // The lowered limit and the descriptors that fill the gaps vanish with the child, so later
    // tests can open files as before.
    EXPECT_EXIT(openWithNoDescriptorLeft(file), ::testing::ExitedWithCode(0), "");
}

TEST_F(PosixFileSystemTest, CreatingTheStateDirectoryMakesEveryLevel) {
    const std::string deep = path("a/b/c");
    // None of the three levels exists yet, so one call has to make a, then b in it, then c.
    EXPECT_TRUE(fileSystem.createDirectories(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_EQ(modeOf("a/b/c") & 0077, 0u);            // the state directory is the user's alone
    EXPECT_TRUE(fileSystem.createDirectories(deep));  // it exists already
    makeFile("plain", "x");
    // A regular file stands where a directory is needed, so the call has to report failure.
    EXPECT_FALSE(fileSystem.createDirectories(path("plain/d")));
}

TEST_F(PosixFileSystemTest, TheStateDirectoryFollowsXdgStateHomeElseHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because the text that getenv() points to may change or go away with
    // setenv(). Later the pointers only tell whether the variables were set at all.
    const std::string state = savedState ? savedState : "";
    const std::string home = savedHome ? savedHome : "";
    ::setenv("XDG_STATE_HOME", "/x/state", 1);
    ::setenv("HOME", "/h", 1);
    EXPECT_EQ(fileSystem.stateDirectory(), "/x/state/plectra");
    ::setenv("XDG_STATE_HOME", "relative", 1);  // only an absolute path counts
    EXPECT_EQ(fileSystem.stateDirectory(), "/h/.local/state/plectra");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(fileSystem.stateDirectory(), "/h/.local/state/plectra");
    ::unsetenv("HOME");
    // With neither variable there is no place for state, which is told by an empty string.
    EXPECT_EQ(fileSystem.stateDirectory(), "");
    // Both variables are unset at this point, so one that was missing before needs no step to
    // restore it.
    if (savedState) ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    if (savedHome) ::setenv("HOME", home.c_str(), 1);
}

TEST_F(PosixFileSystemTest, HandlesCloseTheirDescriptorsWhichAreNotInherited) {
    makeFile("f.txt", "x");
    // Taken before anything is opened, as the measure for both blocks below.
    const std::set<int> before = openDescriptors();
    {
        OpenResult in = fileSystem.openForReading(path("f.txt"));
        ASSERT_EQ(in.status, OpenStatus::ok);
        TemporaryFile out = fileSystem.createTemporaryBeside(path("g.txt"));
        ASSERT_EQ(out.status, OpenStatus::ok);
        std::set<int> now = openDescriptors();
        std::vector<int> added;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                            std::back_inserter(added));
        ASSERT_EQ(added.size(), 2u);
        for (int descriptor : added) EXPECT_NE(::fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
        fileSystem.remove(out.path);
    }
    EXPECT_EQ(openDescriptors(), before);
    {
        TextFiles files(fileSystem);
        files.openForReading(1, path("f.txt"));
        files.openForWriting(2, path("g.txt"));
        // Each open file costs one descriptor, the one being written included, although G.TXT has
        // not appeared yet. Closing it gives its descriptor back, hence one less below.
        EXPECT_EQ(openDescriptors().size(), before.size() + 2);
        files.writeText(2, "g");
        files.closeFile(2);
        EXPECT_EQ(openDescriptors().size(), before.size() + 1);
    }
    // File 1 was never closed by number; the end of the TextFiles object has to close it.
    EXPECT_EQ(openDescriptors(), before);
    // closeFile() has put the text in place, and the new file has the capitalised form of the name
    // that was asked for.
    EXPECT_EQ(contents("G.TXT"), "g");
}

TEST_F(PosixFileSystemTest, ExistsAndListDirectory) {
    makeFile("one.txt", "1");
    std::filesystem::create_directory(path("sub"));
    makeFile("sub/two.txt", "2");
    EXPECT_TRUE(fileSystem.fileExists(path("one.txt")));
    EXPECT_FALSE(fileSystem.fileExists(path("sub")));  // a directory is no file
    // Names are taken exactly at this level; finding a file despite other letter case is the work
    // of the text layer.
    EXPECT_FALSE(fileSystem.fileExists(path("ONE.TXT")));
    EXPECT_FALSE(fileSystem.fileExists(std::string("one.txt\0x", 9)));
    std::vector<std::string> names = fileSystem.listDirectory(directory);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "sub"}));
    // The directory may be given with a slash at its end, and the names come back without the
    // path.
    EXPECT_EQ(fileSystem.listDirectory(path("sub") + "/"), std::vector<std::string>{"two.txt"});
    // A directory that does not exist gives an empty list and not an error.
    EXPECT_TRUE(fileSystem.listDirectory(path("nodir")).empty());
}

TEST_F(PosixFileSystemTest, ANameWithANulByteIsNeverCut) {
    makeFile("ab", "x");
    // Passed on as a C string this name would end at the zero byte and mean the existing file ab,
    // which would then be read or replaced by mistake.
    const std::string name = path("ab") + std::string("\0.tun", 5);
    EXPECT_NE(fileSystem.openForReading(name).status, OpenStatus::ok);
    // Only success is ruled out; which failure is reported is left open.
    EXPECT_NE(replace(name, "y"), OpenStatus::ok);
    EXPECT_EQ(contents("ab"), "x");
}

// The text layer with its name rules on a case-sensitive file system.
TEST_F(PosixFileSystemTest, ALowerCaseFileIsFoundWhenTheCapitalisedNameIsAsked) {
    makeFile("song.tun", " 5 \r\nold\r\n");
    TextFiles files(fileSystem);
    files.openForReading(1, path("SONG.TUN"));
    EXPECT_EQ(files.readNumberField(1), 5.0f);
    EXPECT_EQ(files.readTextField(1), "old");
    files.closeFile(1);
    // Another spelling again: writing has to find song.tun as reading did, and replace it instead
    // of making a second file that differs only in case.
    files.openForWriting(1, path("Song.tun"));
    files.writeText(1, "new");
    // The text reaches its final name with the close, so the checks have to come after it.
    files.closeFile(1);
    EXPECT_EQ(entries(), std::vector<std::string>{"song.tun"});
    EXPECT_EQ(contents("song.tun"), "new");
}

TEST_F(PosixFileSystemTest, ANewFileIsCreatedUnderTheCapitalisedName) {
    TextFiles files(fileSystem);
    files.openForWriting(1, path("new.tun"));
    files.writeNumber(1, 1);
    files.writeLineEnd(1);
    files.closeFile(1);
    EXPECT_EQ(entries(), std::vector<std::string>{"NEW.TUN"});
    // A number is written with a blank on each side, the first in the place of a sign, and the
    // line ends with CR and LF.
    EXPECT_EQ(contents("NEW.TUN"), " 1 \r\n");
    // Asked for in lower case, the name has to lead to the capitalised file just made.
    files.openForReading(1, path("new.tun"));
    EXPECT_EQ(files.readNumberField(1), 1.0f);
}

TEST_F(PosixFileSystemTest, TheTextLayerReportsRealFailures) {
    TextFiles files(fileSystem);
    // File number 1 is used for each attempt in this test, so an open that fails must leave the
    // number free for the next.
    EXPECT_EQ(errorOf([&] { files.openForReading(1, path("none.tun")); }), errors::kFileNotFound);
    EXPECT_EQ(errorOf([&] { files.openForWriting(1, path("nodir/x.tun")); }),
              errors::kPathNotFound);
    std::filesystem::create_directory(path("DIR.TUN"));
    // The lookup without regard to case finds the directory DIR.TUN, and a directory cannot be
    // written as a file.
    EXPECT_EQ(errorOf([&] { files.openForWriting(1, path("dir.tun")); }),
              errors::kPermissionDenied);
    // Root may write files whatever their mode, so this part would not hold for root.
    if (::geteuid() != 0) {
        makeFile("RO.TUN", "keep");
        ::chmod(path("RO.TUN").c_str(), 0444);
        EXPECT_EQ(errorOf([&] { files.openForWriting(1, path("ro.tun")); }),
                  errors::kPermissionDenied);
        EXPECT_EQ(contents("RO.TUN"), "keep");
    }
    // The text layer must refuse a FIFO without waiting as well, with the same error for reading
    // and for writing.
    ASSERT_EQ(::mkfifo(path("FIFO.TUN").c_str(), 0600), 0);
    EXPECT_EQ(errorOf([&] { files.openForReading(1, path("fifo.tun")); }),
              errors::kPermissionDenied);
    EXPECT_EQ(errorOf([&] { files.openForWriting(1, path("fifo.tun")); }),
              errors::kPermissionDenied);
}

}  // namespace
}  // namespace plectra
