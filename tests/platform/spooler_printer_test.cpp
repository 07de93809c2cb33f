// The print spooler adapter against stand-in `lp` scripts in a scratch directory: what lp
// receives, and how its answers become printer statuses.
#include "platform/spooler_printer.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "console/program_end.h"
#include "platform/terminal_signals.h"

namespace plectra {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

// Lists the descriptor numbers that are open in this process. The directory iterator holds a
// descriptor of its own while it runs, so that one is in the set as well. Two snapshots still
// compare equal when nothing leaked, since the kernel hands out the lowest free number each time;
// a pipe end left open in between would add a member or shift it.
std::set<int> openDescriptors() {
    std::set<int> descriptors;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        descriptors.insert(std::stoi(entry.path().filename().string()));
    }
    return descriptors;
}

// Binary mode keeps CR LF as written. A file that cannot be opened reads as an empty string, not
// as an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own scratch directory, in which the scripts and the files they write sit
// side by side. A test learns what a script saw by reading those files, or by finding that one was
// never made.
class SpoolerPrinterTest : public ::testing::Test {
  protected:
    SpoolerPrinterTest() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer; dir_
        // takes the finished name only after the call succeeded.
        std::string pattern = (fs::temp_directory_path() / "plectra-lp-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~SpoolerPrinterTest() override { fs::remove_all(dir_); }

    // Writes an executable stand-in for lp; the body is a shell script.
    std::string fakeLp(const std::string& body, const std::string& name = "lp") {
        const fs::path path = dir_ / name;
        // The temporary stream closes at the end of this statement. That has to happen before the
        // script is run, because Linux refuses to execute a file that is still open for writing.
        // Using a name again replaces the earlier script.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    // An lp that records its arguments, its standard input, and where its output goes.
    std::string recordingLp(int exitStatus = 0) {
        // The arguments are written before standard input is read, so "args" appears even when no
        // job follows. Inside $(...) the variable $$ still names the main shell, so the links show
        // where the script's own output goes and not the pipe of the substitution. The noise at
        // the end gives both outputs something that must not surface.
        return fakeLp("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + path("args") +
                      "'\n"
                      "cat > '" +
                      path("job") +
                      "'\n"
                      "out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
                      "printf '%s\\n' \"$out\" > '" +
                      path("stdout") +
                      "'\n"
                      "printf '%s\\n' \"$err\" > '" +
                      path("stderr") +
                      "'\n"
                      "echo noise; echo noise >&2\n"
                      "exit " +
                      std::to_string(exitStatus));
    }

    // Sends the bytes one by one and ends the job only if every byte was accepted; otherwise the
    // first other status is the result and endJob is not called. The cast passes 0xC4 as 196 where
    // a signed char would hold -60.
    static PrinterStatus print(Printer& printer, std::string_view bytes) {
        for (char c : bytes) {
            const PrinterStatus status = printer.put(static_cast<unsigned char>(c));
            if (status != PrinterStatus::accepted) return status;
        }
        return printer.endJob();
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A printer on the given lp that skips the look at the destination's state.
    static SpoolerPrinter printerFor(const std::string& lp,
                                     milliseconds timeout = milliseconds(5000),
                                     const std::string& lpoptions = "") {
        // The braces fill the commands in the order lp, lpoptions, timeout. The printer is built
        // directly in the caller's variable, so no copy or move takes place.
        return SpoolerPrinter(SpoolerCommands{lp, lpoptions, timeout});
    }

    fs::path dir_;
};

TEST_F(SpoolerPrinterTest, TheJobReachesLpUnchangedWithFixedArguments) {
    SpoolerPrinter printer = printerFor(recordingLp());
    // Mixes a byte above 127, a control byte, shell syntax and CR LF, so that a text conversion or
    // a trip through a shell would alter the job.
    const std::string job = std::string("#PLAY c+d\xC4\x01 $(touch x)`id`;|\r\n");
    // Taken after the printer exists, so the comparison at the end covers only what printing
    // itself opens.
    const std::set<int> before = openDescriptors();
    EXPECT_EQ(print(printer, job), PrinterStatus::accepted);
    EXPECT_EQ(readFile(path("job")), job);
    // No file name follows the title, which is what makes lp take the job from its standard input.
    EXPECT_EQ(readFile(path("args")), "-s\n-t\nplectra\n");
    // lp's messages do not reach the screen.
    EXPECT_EQ(readFile(path("stdout")), "/dev/null\n");
    EXPECT_EQ(readFile(path("stderr")), "/dev/null\n");
    EXPECT_FALSE(fs::exists(dir_ / "x"));
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(SpoolerPrinterTest, EachJobIsHandedOverOnItsOwn) {
    SpoolerPrinter printer = printerFor(recordingLp());
    ASSERT_EQ(print(printer, "#PLAY a\r\n"), PrinterStatus::accepted);
    ASSERT_EQ(print(printer, "#PLAY b\r\n"), PrinterStatus::accepted);
    // The script's "cat >" empties the file on each run. If the printer kept its buffer after the
    // first job, the file would hold both lines here.
    EXPECT_EQ(readFile(path("job")), "#PLAY b\r\n");
}

TEST_F(SpoolerPrinterTest, NothingIsSpooledBeforeTheJobEnds) {
    SpoolerPrinter printer = printerFor(recordingLp());
    // endJob is deliberately not called: put only collects bytes, and the script would create
    // "job" as soon as it ran its cat.
    EXPECT_EQ(printer.put('a'), PrinterStatus::accepted);
    EXPECT_FALSE(fs::exists(dir_ / "job"));
}

TEST_F(SpoolerPrinterTest, AnEmptyJobStartsNoSpooler) {
    SpoolerPrinter printer = printerFor(recordingLp());
    EXPECT_EQ(printer.endJob(), PrinterStatus::accepted);
    // "args" is the right file to look for, since the script creates it before it touches its
    // input.
    EXPECT_FALSE(fs::exists(dir_ / "args"));
}

TEST_F(SpoolerPrinterTest, TheDefaultPrinterRunsLpAndLpoptionsFoundOnPath) {
    // The returned path is not needed: here the script is to be found by its name, "lp", through
    // PATH.
    recordingLp();
    fakeLp("echo ran > '" + path("lpoptions-ran") + "'; echo printer-state-reasons=none",
           "lpoptions");
    const char* oldPath = std::getenv("PATH");
    // Copied into a string before PATH is changed, because setenv may invalidate the pointer that
    // getenv gave.
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (dir_.string() + ":" + saved).c_str(), 1);
    SpoolerPrinter printer;
    // The status is kept and checked only after PATH is back, so the changed PATH covers no more
    // than this one print.
    const PrinterStatus status = print(printer, "#PLAY \r\n");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(status, PrinterStatus::accepted);
    EXPECT_EQ(readFile(path("job")), "#PLAY \r\n");
    EXPECT_EQ(readFile(path("lpoptions-ran")), "ran\n");
}

// An lpoptions that lists the default destination's options with the given state reasons.
std::string optionsWithReasons(const std::string& reasons) {
    // Puts the reasons in the middle of a line of key=value pairs, so a reader must find the key
    // and also stop at the next space. With "none" the part reads "printer-state-reasons=none
    // printer-type=131076". The quoted value with a space in it must not confuse the split.
    return "copies=1 device-uri=file:/dev/null printer-info='Local printer' printer-state=5 "
           "printer-state-reasons=" +
           reasons + " printer-type=131076";
}

TEST_F(SpoolerPrinterTest, ADestinationReportingItsMediaEmptyIsOutOfPaper) {
    struct Case {
        std::string output;
        int exitStatus;
        PrinterStatus expected;
    };
    // The reasons are a comma-separated list compared word by word: "media-empty" and
    // "media-empty-error" count at either end of the list, while "media-empty-warning" does not,
    // though it starts the same. The printer-info row has the key inside another option's value,
    // where it must be ignored.
    const Case cases[] = {
        {optionsWithReasons("media-empty-error,paused"), 0, PrinterStatus::outOfPaper},
        {optionsWithReasons("media-empty"), 0, PrinterStatus::outOfPaper},
        {optionsWithReasons("paused,media-empty-error"), 0, PrinterStatus::outOfPaper},
        {optionsWithReasons("none"), 0, PrinterStatus::accepted},
        {optionsWithReasons("media-empty-warning"), 0, PrinterStatus::accepted},
        {optionsWithReasons("media-needed,toner-low"), 0, PrinterStatus::accepted},
        {"printer-info=printer-state-reasons=media-empty", 0, PrinterStatus::accepted},
        {"", 0, PrinterStatus::accepted},
        // Without a destination lpoptions has nothing to say; lp's answer counts.
        {optionsWithReasons("media-empty"), 1, PrinterStatus::accepted},
    };
    for (const Case& c : cases) {
        // A job left by the previous case would make the check for its existence meaningless.
        fs::remove(dir_ / "job");
        const std::string lpoptions =
            fakeLp("printf '%s\\n' \"" + c.output + "\"; exit " + std::to_string(c.exitStatus),
                   "lpoptions");
        SpoolerPrinter printer = printerFor(recordingLp(), milliseconds(5000), lpoptions);
        EXPECT_EQ(print(printer, "#PLAY c\r\n"), c.expected) << c.output;
        // Out of paper: the job is not handed over at all.
        EXPECT_EQ(fs::exists(dir_ / "job"), c.expected == PrinterStatus::accepted) << c.output;
    }
}

TEST_F(SpoolerPrinterTest, TheStateIsAskedWithoutArgumentsAndAMissingLpoptionsIsNoFault) {
    // The redirection creates the file even if the loop prints nothing, so a call without
    // arguments leaves it empty.
    const std::string lpoptions = fakeLp(
        "for a in \"$@\"; do echo \"$a\"; done > '" + path("lpoptions-args") + "'", "lpoptions");
    SpoolerPrinter asking = printerFor(recordingLp(), milliseconds(5000), lpoptions);
    EXPECT_EQ(print(asking, "#PLAY c\r\n"), PrinterStatus::accepted);
    EXPECT_EQ(readFile(path("lpoptions-args")), "");

    // This path names a file that was never written, so the program cannot be started; printing
    // must go on to lp all the same.
    SpoolerPrinter missing = printerFor(recordingLp(), milliseconds(5000), path("no-lpoptions"));
    EXPECT_EQ(print(missing, "#PLAY d\r\n"), PrinterStatus::accepted);
    // The first printer left "#PLAY c" in this file, so finding "d" shows that the second job
    // really arrived.
    EXPECT_EQ(readFile(path("job")), "#PLAY d\r\n");
}

TEST_F(SpoolerPrinterTest, ASpoolerThatDoesNotAnswerForTheStateIsATimeout) {
    // exec turns the shell into sleep under the same process number, so the recorded number is
    // that of the process that hangs.
    const std::string lpoptions =
        fakeLp("echo $$ > '" + path("pid") + "'; exec sleep 60", "lpoptions");
    SpoolerPrinter printer = printerFor(recordingLp(), milliseconds(300), lpoptions);
    EXPECT_EQ(print(printer, "#PLAY c\r\n"), PrinterStatus::timeout);
    EXPECT_FALSE(fs::exists(dir_ / "job"));
    errno = 0;
    // Signal 0 only asks whether the process exists. A killed child that nobody waited for would
    // still be found, so ESRCH shows that it was both stopped and reaped.
    EXPECT_EQ(::kill(static_cast<pid_t>(std::stol(readFile(path("pid")))), 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(SpoolerPrinterTest, ARefusingOrMissingSpoolerIsAnInputOutputError) {
    struct Case {
        std::string name;
        std::string lp;
    };
    // The scripts are all written before the loop starts, so each needs a file name of its own;
    // under a shared name the last one would replace the others.
    const Case cases[] = {
        {"exit status 1", recordingLp(1)},
        {"exit status 2", fakeLp("cat > /dev/null; exit 2", "lp2")},
        {"ended by a signal", fakeLp("cat > /dev/null; kill -9 $$", "lp3")},
        {"no such program", path("missing-lp")},
        {"no such program on PATH", "plectra-no-such-lp-command"},
        {"not executable",
         [&] {
             // With read and write permission only, starting the file fails even for root, since
             // no execute bit is set.
             const std::string p = fakeLp("exit 0", "lp4");
             fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
             return p;
         }()},
    };
    for (const Case& c : cases) {
        SpoolerPrinter printer = printerFor(c.lp);
        // Starting a program that does not exist must also give back the pipe ends made for it, so
        // the descriptors are compared in every case.
        const std::set<int> before = openDescriptors();
        EXPECT_EQ(print(printer, "#PLAY c\r\n"), PrinterStatus::ioError) << c.name;
        EXPECT_EQ(openDescriptors(), before) << c.name;
    }
}

TEST_F(SpoolerPrinterTest, ASpoolerThatStopsReadingIsAnInputOutputErrorNotABrokenPipe) {
    // lp leaves at once without reading a job larger than a pipe holds: the write meets a
    // closed pipe, which must not end this process.
    SpoolerPrinter printer = printerFor(fakeLp("exec 0<&-; exit 0"));
    // 1 << 20 is 1048576 bytes, against the 65536 that a Linux pipe holds by default. The script
    // exits with 0, so the error can come only from the failed write.
    const std::string job(1 << 20, 'c');
    EXPECT_EQ(print(printer, job), PrinterStatus::ioError);
    struct sigaction current {};
    // With a null new action, sigaction changes nothing and only reads the current one.
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);  // the program's own handling is back
}

TEST_F(SpoolerPrinterTest, ASpoolerThatDoesNotTakeTheJobInTimeIsATimeoutAndIsStopped) {
    struct Case {
        std::string name;
        std::string body;
        std::size_t jobSize;
    };
    // Ten bytes fit into the pipe, so the time runs out while waiting for lp to end; the large job
    // runs it out in the middle of writing. In the last case the shell ignores SIGTERM, and only
    // SIGKILL can end it.
    const Case cases[] = {
        {"reads the job, never ends",
         "echo $$ > '" + path("pid") + "'; cat > /dev/null; exec sleep 60", 10},
        {"never reads a large job", "echo $$ > '" + path("pid") + "'; exec sleep 60", 1 << 20},
        {"ignores the request to stop",
         "echo $$ > '" + path("pid") +
             "'; trap '' TERM; cat > /dev/null; while :; do sleep 1; done",
         10},
    };
    const milliseconds bound(300);
    for (const Case& c : cases) {
        // Otherwise a script that never started would leave the previous case's process number to
        // be checked.
        fs::remove(dir_ / "pid");
        SpoolerPrinter printer = printerFor(fakeLp(c.body), bound);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(print(printer, std::string(c.jobSize, 'c')), PrinterStatus::timeout) << c.name;
        const auto waited = std::chrono::steady_clock::now() - start;
        // Rules out a print that gives up early: the hanging script must have had its whole 300
        // ms.
        EXPECT_GE(waited, bound) << c.name;
        // The bound, the grace given to a stop request, and room for a busy machine.
        EXPECT_LT(waited, bound + milliseconds(500) + milliseconds(4000)) << c.name;
        const std::string pid = readFile(path("pid"));
        // Stops here on an empty file, because std::stol would throw on it.
        ASSERT_FALSE(pid.empty()) << c.name;
        errno = 0;
        EXPECT_EQ(::kill(static_cast<pid_t>(std::stol(pid)), 0), -1) << c.name << ": still running";
        EXPECT_EQ(errno, ESRCH) << c.name;
    }
}

}  // namespace
}  // namespace plectra

namespace plectra {
namespace {

// An ending signal while lp hangs: the print ends at once with the signal's status, and the
// hanging lp is killed and reaped.
TEST_F(SpoolerPrinterTest, AnEndingSignalDuringAHangingPrintEndsItAtOnceAndReapsTheSpooler) {
    const std::string pidFile = path("lp.pid");
    const std::string lp = fakeLp("echo $$ > '" + pidFile + "'\nexec sleep 30");
    // Carries two ints from the child to the test: the exit status and whether the spooler was
    // reaped.
    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    // The print runs in a process of its own, so that SIGTERM can be sent to it without ending the
    // test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(results[0]);
        int status = 0;
        {
            const TerminalSignals signals;
            // The 20 second timeout and the script's 30 second sleep both lie far beyond the limit
            // checked below, so a quick end can be due only to the signal.
            SpoolerPrinter printer({lp, "", milliseconds(20000)});
            printer.put('x');
            try {
                printer.endJob();
            } catch (const ProgramEnd& end) {
                status = end.exitStatus;
            }
        }
        // Any child left unreaped would show here.
        const bool reaped = ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
        const int message[2] = {status, reaped ? 1 : 0};
        ssize_t written = ::write(results[1], message, sizeof message);
        (void)written;
        ::_exit(0);
    }
    ::close(results[1]);
    // Waits up to five seconds for the script to start. The pause after the loop gives echo time
    // to fill the file that the redirection has just created.
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
    while (!fs::exists(pidFile) && std::chrono::steady_clock::now() < deadline) {
        ::usleep(10000);
    }
    ::usleep(100000);
    const pid_t standIn = std::stoi(readFile(pidFile));
    const auto sent = std::chrono::steady_clock::now();
    ::kill(child, SIGTERM);
    int message[2] = {0, 0};
    // Both ints come in one read, because a write this small enters a pipe in one piece.
    ASSERT_EQ(::read(results[0], message, sizeof message), static_cast<ssize_t>(sizeof message));
    const auto took = std::chrono::steady_clock::now() - sent;
    ::close(results[0]);
    ::waitpid(child, nullptr, 0);
    // 128 plus the signal number, the usual shell form: 143 for SIGTERM.
    EXPECT_EQ(message[0], 128 + SIGTERM);
    EXPECT_EQ(message[1], 1) << "the stand-in lp was not reaped";
    EXPECT_LT(std::chrono::duration_cast<milliseconds>(took).count(), 1000);
    EXPECT_NE(::kill(standIn, 0), 0) << "the stand-in lp still runs";
}

}  // namespace
}  // namespace plectra
