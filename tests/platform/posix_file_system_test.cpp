// The POSIX file system on real files in a scratch directory.
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
#include "files/text_file.h"

namespace plectra {
namespace {

// The descriptors this process has open.
std::set<int> openDescriptors() {
    std::set<int> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        descriptors.insert(std::stoi(entry.path().filename().string()));
    }
    return descriptors;
}

// Run in a child process: lowers the descriptor limit to the descriptors already open, then
// opens the file both ways; exits with 0 when both opens report no free handle.
[[noreturn]] void openWithNoDescriptorLeft(const std::string& file) {
    const int highest = *openDescriptors().rbegin();
    const rlimit limit{static_cast<rlim_t>(highest + 1), static_cast<rlim_t>(highest + 1)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    for (int fd = 0; fd <= highest; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", O_RDONLY);  // fill the gaps
    }
    PosixFileSystem system;
    const bool full = system.openForReading(file).status == OpenStatus::noFreeHandle &&
                      system.openForWriting(file).status == OpenStatus::noFreeHandle;
    std::_Exit(full ? 0 : 1);
}

class PosixFileSystemTest : public ::testing::Test {
  protected:
    PosixFileSystemTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plectra-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
        directory = pattern;
    }
    ~PosixFileSystemTest() override {
        std::error_code ignored;
        // Make everything removable again first.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(directory, ignored)) {
            ::chmod(entry.path().c_str(), 0700);
        }
        std::filesystem::remove_all(directory, ignored);
    }

    std::string path(const std::string& name) const { return directory + "/" + name; }
    void makeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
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
    const std::string bytes = std::string("a\0b\xC4\r\n", 6) + std::string(300, 'z');
    {
        OpenResult out = fileSystem.openForWriting(path("f.txt"));
        ASSERT_EQ(out.status, OpenStatus::ok);
        EXPECT_EQ(out.handle->write(bytes.data(), bytes.size()), bytes.size());
    }
    EXPECT_EQ(contents("f.txt"), bytes);
    OpenResult in = fileSystem.openForReading(path("f.txt"));
    ASSERT_EQ(in.status, OpenStatus::ok);
    std::string read(400, '\0');
    std::size_t total = 0;
    for (;;) {
        const auto count = in.handle->read(read.data() + total, 128);
        ASSERT_TRUE(count.has_value());
        if (*count == 0) break;
        total += *count;
    }
    EXPECT_EQ(read.substr(0, total), bytes);
}

TEST_F(PosixFileSystemTest, OpeningForWritingEmptiesAnExistingFile) {
    makeFile("old.txt", std::string(1000, 'o'));
    ASSERT_EQ(fileSystem.openForWriting(path("old.txt")).status, OpenStatus::ok);
    EXPECT_EQ(contents("old.txt"), "");
}

TEST_F(PosixFileSystemTest, MissingFileAndMissingDirectoryAreTold) {
    EXPECT_EQ(fileSystem.openForReading(path("none.txt")).status, OpenStatus::notFound);
    EXPECT_EQ(fileSystem.openForReading(path("nodir/x.txt")).status, OpenStatus::pathNotFound);
    EXPECT_EQ(fileSystem.openForReading(path("a/b/x.txt")).status, OpenStatus::pathNotFound);
    EXPECT_EQ(fileSystem.openForWriting(path("nodir/x.txt")).status, OpenStatus::pathNotFound);
    makeFile("plain", "x");
    EXPECT_EQ(fileSystem.openForReading(path("plain/x.txt")).status, OpenStatus::pathNotFound);
    EXPECT_EQ(fileSystem.openForWriting(path("plain/x.txt")).status, OpenStatus::pathNotFound);
}

TEST_F(PosixFileSystemTest, ADirectoryCannotBeOpenedAsAFile) {
    std::filesystem::create_directory(path("sub"));
    EXPECT_EQ(fileSystem.openForReading(path("sub")).status, OpenStatus::accessDenied);
    EXPECT_EQ(fileSystem.openForWriting(path("sub")).status, OpenStatus::accessDenied);
}

TEST_F(PosixFileSystemTest, AReadOnlyFileIsAccessDeniedForWriting) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: every file is writable";
    makeFile("ro.txt", "keep");
    ::chmod(path("ro.txt").c_str(), 0444);
    EXPECT_EQ(fileSystem.openForWriting(path("ro.txt")).status, OpenStatus::accessDenied);
    EXPECT_EQ(contents("ro.txt"), "keep");
    EXPECT_EQ(fileSystem.openForReading(path("ro.txt")).status, OpenStatus::ok);
    ::chmod(path("ro.txt").c_str(), 0000);
    EXPECT_EQ(fileSystem.openForReading(path("ro.txt")).status, OpenStatus::accessDenied);
}

TEST_F(PosixFileSystemTest, NoFreeHandleWhenTheProcessHasNoDescriptorLeft) {
    makeFile("f.txt", "x");
    const std::string file = path("f.txt");
    EXPECT_EXIT(openWithNoDescriptorLeft(file), ::testing::ExitedWithCode(0), "");
}

TEST_F(PosixFileSystemTest, AFullDiskWritesShort) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    OpenResult out = fileSystem.openForWriting("/dev/full");
    ASSERT_EQ(out.status, OpenStatus::ok);
    EXPECT_EQ(out.handle->write("abc", 3), 0u);
    // And through the text layer: error 61.
    TextFiles files(fileSystem);
    files.openForWriting(1, "/dev/full");
    EXPECT_EQ(errorOf([&] { files.writeText(1, "abc"); }), errors::kDiskFull);
}

TEST_F(PosixFileSystemTest, HandlesCloseTheirDescriptorsWhichAreNotInherited) {
    makeFile("f.txt", "x");
    const std::set<int> before = openDescriptors();
    {
        OpenResult in = fileSystem.openForReading(path("f.txt"));
        ASSERT_EQ(in.status, OpenStatus::ok);
        std::set<int> now = openDescriptors();
        std::vector<int> added;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                            std::back_inserter(added));
        ASSERT_EQ(added.size(), 1u);
        EXPECT_NE(::fcntl(added[0], F_GETFD) & FD_CLOEXEC, 0);
    }
    EXPECT_EQ(openDescriptors(), before);
    {
        TextFiles files(fileSystem);
        files.openForReading(1, path("f.txt"));
        files.openForWriting(2, path("g.txt"));
        EXPECT_EQ(openDescriptors().size(), before.size() + 2);
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(PosixFileSystemTest, ExistsAndListDirectory) {
    makeFile("one.txt", "1");
    std::filesystem::create_directory(path("sub"));
    makeFile("sub/two.txt", "2");
    EXPECT_TRUE(fileSystem.fileExists(path("one.txt")));
    EXPECT_FALSE(fileSystem.fileExists(path("sub")));  // a directory is no file
    EXPECT_FALSE(fileSystem.fileExists(path("ONE.TXT")));
    EXPECT_FALSE(fileSystem.fileExists(std::string("one.txt\0x", 9)));
    std::vector<std::string> names = fileSystem.listDirectory(directory);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "sub"}));
    EXPECT_EQ(fileSystem.listDirectory(path("sub") + "/"), std::vector<std::string>{"two.txt"});
    EXPECT_TRUE(fileSystem.listDirectory(path("nodir")).empty());
}

TEST_F(PosixFileSystemTest, ANameWithANulByteIsNeverCut) {
    makeFile("ab", "x");
    const std::string name = path("ab") + std::string("\0.tun", 5);
    EXPECT_NE(fileSystem.openForReading(name).status, OpenStatus::ok);
    EXPECT_NE(fileSystem.openForWriting(name).status, OpenStatus::ok);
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
    files.openForWriting(1, path("Song.tun"));
    files.writeText(1, "new");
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
    EXPECT_EQ(contents("NEW.TUN"), " 1 \r\n");
    files.openForReading(1, path("new.tun"));
    EXPECT_EQ(files.readNumberField(1), 1.0f);
}

TEST_F(PosixFileSystemTest, TheTextLayerReportsRealFailures) {
    TextFiles files(fileSystem);
    EXPECT_EQ(errorOf([&] { files.openForReading(1, path("none.tun")); }), errors::kFileNotFound);
    EXPECT_EQ(errorOf([&] { files.openForWriting(1, path("nodir/x.tun")); }),
              errors::kPathNotFound);
    std::filesystem::create_directory(path("DIR.TUN"));
    EXPECT_EQ(errorOf([&] { files.openForWriting(1, path("dir.tun")); }),
              errors::kPermissionDenied);
    if (::geteuid() != 0) {
        makeFile("RO.TUN", "keep");
        ::chmod(path("RO.TUN").c_str(), 0444);
        EXPECT_EQ(errorOf([&] { files.openForWriting(1, path("ro.tun")); }),
                  errors::kPermissionDenied);
        EXPECT_EQ(contents("RO.TUN"), "keep");
    }
}

}  // namespace
}  // namespace plectra
