// The print spooler adapter: for each print, a look at the default destination's state, then
// one `lp` process fed the job through a pipe; both within one time bound.
#include "platform/spooler_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal_signals.h"

extern char** environ;

namespace plectra {

namespace {

using Clock = std::chrono::steady_clock;

// How long a spooler program may take to end after it was asked to stop, before it is killed.
constexpr std::chrono::milliseconds kStopGrace{500};
constexpr std::chrono::milliseconds kExitPoll{5};
// More of a program's output than this is read and dropped.
constexpr std::size_t kMaxOutput = 64 * 1024;

// Closes a descriptor once.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes the descriptor held, and holds the one given (-1: none).
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// Ignores SIGPIPE while it lives, so a program that stops reading makes write fail with
// EPIPE instead of ending this one.
class IgnoredBrokenPipe {
  public:
    IgnoredBrokenPipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        active_ = ::sigaction(SIGPIPE, &ignore, &previous_) == 0;
    }
    ~IgnoredBrokenPipe() {
        if (active_) ::sigaction(SIGPIPE, &previous_, nullptr);
    }
    IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
    IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;

  private:
    struct sigaction previous_ {};
    bool active_ = false;
};

// The spawn settings: standard input and output from the given descriptors, errors discarded,
// and default signal handling whatever this program has ignored or blocked.
class SpawnSetup {
  public:
    SpawnSetup(int input, int output) {
        if (posix_spawn_file_actions_init(&actions_) != 0) return;
        actionsReady_ = true;
        if (posix_spawnattr_init(&attributes_) != 0) return;
        attributesReady_ = true;
        sigset_t defaults;
        sigset_t unblocked;
        sigemptyset(&defaults);
        for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
        sigemptyset(&unblocked);
        ok_ = posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO) == 0 &&
              posix_spawn_file_actions_adddup2(&actions_, output, STDOUT_FILENO) == 0 &&
              posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY,
                                               0) == 0 &&
              posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
              posix_spawnattr_setsigmask(&attributes_, &unblocked) == 0 &&
              posix_spawnattr_setflags(&attributes_,
                                       POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    }
    ~SpawnSetup() {
        if (actionsReady_) posix_spawn_file_actions_destroy(&actions_);
        if (attributesReady_) posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ok() const { return ok_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool actionsReady_ = false;
    bool attributesReady_ = false;
    bool ok_ = false;
};

// The milliseconds left until the deadline, 0 once it has passed.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// How a run of a spooler program ended.
struct RunResult {
    enum class End { exited, notStarted, timedOut } end = End::notStarted;
    bool succeeded = false;      // exited with status 0
    bool inputComplete = false;  // took all of its standard input
    std::string output;          // what it wrote on standard output, when asked for
};

// Kills the process and waits until it is gone.
void killAndReap(pid_t pid) {
    int status = 0;
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// An ending signal ends the program at once, also while a spooler program runs: that program
// is killed and reaped first.
void endIfSignalled(pid_t pid) {
    if (pendingEndingSignal() == 0) return;
    killAndReap(pid);
    endOnPendingSignal();
}

// Waits for the process to end until the deadline; true when it ended (or cannot be waited
// for), with its wait status.
bool waitUntil(pid_t pid, Clock::time_point deadline, int& status) {
    for (;;) {
        endIfSignalled(pid);
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid) return true;
        if (waited < 0 && errno != EINTR) {
            status = 1 << 8;  // nothing left to wait for: as a failure
            return true;
        }
        if (Clock::now() >= deadline) return false;
        timespec pause{0, static_cast<long>(std::chrono::nanoseconds(kExitPoll).count())};
        ::nanosleep(&pause, nullptr);
    }
}

// Stops a program that did not finish in time: asked first, then killed.
void stop(pid_t pid) {
    int status = 0;
    ::kill(pid, SIGTERM);
    if (waitUntil(pid, Clock::now() + kStopGrace, status)) return;
    killAndReap(pid);
}

// Makes reads and writes of the descriptor give EAGAIN instead of waiting; false on failure.
bool setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// A spooler program once started: its process, the end of the pipe to its standard input, and
// the end of the pipe from its standard output (none when the output is discarded).
struct Child {
    pid_t pid = -1;
    Descriptor input;
    Descriptor output;
};

// Starts the program with its standard input from a pipe, and its standard output into a pipe
// or to /dev/null; false when it cannot be started.
bool spawnProgram(const std::vector<std::string>& arguments, bool collectOutput, Child& child) {
    std::array<int, 2> in{-1, -1};
    std::array<int, 2> out{-1, -1};
    if (::pipe2(in.data(), O_CLOEXEC) != 0) return false;
    const Descriptor inRead(in[0]);
    child.input.reset(in[1]);
    if (collectOutput) {
        if (::pipe2(out.data(), O_CLOEXEC) != 0) return false;
        child.output.reset(out[0]);
    } else {
        out[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (out[1] < 0) return false;
    }
    const Descriptor outWrite(out[1]);

    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const SpawnSetup setup(inRead.get(), outWrite.get());
    // Failing, posix_spawnp says there is no such program here.
    return setup.ok() && posix_spawnp(&child.pid, argv[0], setup.actions(), setup.attributes(),
                                      argv.data(), environ) == 0;
}

// Writes what the program takes of the input now. False once the input is closed: all of it
// written, or the program stopped reading (then failed is set).
bool feedInput(Descriptor& pipe, std::string_view& input, bool& failed) {
    const ssize_t written = ::write(pipe.get(), input.data(), input.size());
    if (written < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (written < 0) {  // EPIPE: it stopped reading
        failed = true;
        input = {};
    } else {
        input.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!input.empty()) return true;
    pipe.reset();  // the end of the input for the program
    return false;
}

// Reads what the program wrote now, keeping up to kMaxOutput of it; false at its end.
bool drainOutput(Descriptor& pipe, std::string& output) {
    std::array<char, 4096> chunk{};
    const ssize_t got = ::read(pipe.get(), chunk.data(), chunk.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (got <= 0) {
        pipe.reset();
        return false;
    }
    if (output.size() < kMaxOutput) output.append(chunk.data(), static_cast<std::size_t>(got));
    return true;
}

// How feeding and draining a program ended.
struct Pumped {
    bool timedOut = false;     // the deadline came first
    bool inputFailed = false;  // the program did not take all of its input
};

// Feeds the input and drains the output together, so that neither side waits on the other,
// until both pipes are closed or the deadline comes; both pipes are closed on return.
Pumped pumpProgram(Child& child, std::string_view input, Clock::time_point deadline,
                   std::string& output) {
    const IgnoredBrokenPipe ignored;
    Pumped pumped;
    const bool nonBlocking = setNonBlocking(child.input.get());
    pumped.inputFailed = !nonBlocking;
    bool inputOpen = nonBlocking && !input.empty();
    if (!inputOpen) child.input.reset();
    bool outputOpen = child.output.get() >= 0 && setNonBlocking(child.output.get());
    while (inputOpen || outputOpen) {
        std::array<pollfd, 2> watched{};
        nfds_t count = 0;
        if (inputOpen) watched[count++] = {child.input.get(), POLLOUT, 0};
        if (outputOpen) watched[count++] = {child.output.get(), POLLIN, 0};
        const int polled = ::poll(watched.data(), count, millisecondsUntil(deadline));
        endIfSignalled(child.pid);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            pumped.timedOut = polled == 0;
            pumped.inputFailed = pumped.inputFailed || inputOpen;
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (watched[i].revents == 0) continue;
            if (inputOpen && watched[i].fd == child.input.get()) {
                inputOpen = feedInput(child.input, input, pumped.inputFailed);
            } else if (outputOpen && watched[i].fd == child.output.get()) {
                outputOpen = drainOutput(child.output, output);
            }
        }
    }
    child.input.reset();
    child.output.reset();
    return pumped;
}

// Runs the program with the fixed arguments, feeds it the input, collects its output when
// asked, and waits for it to end; a program still running at the deadline is stopped.
RunResult runProgram(const std::vector<std::string>& arguments, std::string_view input,
                     bool collectOutput, Clock::time_point deadline) {
    RunResult result;
    Child child;
    if (!spawnProgram(arguments, collectOutput, child)) return result;
    const Pumped pumped = pumpProgram(child, input, deadline, result.output);
    int status = 0;
    if (pumped.timedOut || !waitUntil(child.pid, deadline, status)) {
        stop(child.pid);
        result.end = RunResult::End::timedOut;
        return result;
    }
    result.end = RunResult::End::exited;
    result.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.inputComplete = !pumped.inputFailed;
    return result;
}

// True when the option list names "media-empty" (or its error form) among the destination's
// printer-state-reasons.
bool reportsMediaEmpty(std::string_view options) {
    constexpr std::string_view kKey = "printer-state-reasons=";
    std::size_t at = options.find(kKey);
    while (at != std::string_view::npos && at > 0 && options[at - 1] != ' ') {
        at = options.find(kKey, at + 1);
    }
    if (at == std::string_view::npos) return false;
    std::string_view reasons = options.substr(at + kKey.size());
    reasons = reasons.substr(0, reasons.find_first_of(" \n"));
    while (!reasons.empty()) {
        const std::size_t comma = reasons.find(',');
        const std::string_view reason = reasons.substr(0, comma);
        if (reason == "media-empty" || reason == "media-empty-error") return true;
        reasons = comma == std::string_view::npos ? std::string_view() : reasons.substr(comma + 1);
    }
    return false;
}

}  // namespace

PrinterStatus SpoolerPrinter::put(unsigned char c) {
    job_.push_back(static_cast<char>(c));
    return PrinterStatus::accepted;
}

PrinterStatus SpoolerPrinter::endJob() {
    std::string job;
    job.swap(job_);
    if (job.empty()) return PrinterStatus::accepted;
    const Clock::time_point deadline = Clock::now() + commands_.timeout;

    if (!commands_.lpoptions.empty()) {
        // The default destination's state, where the spooler can tell it; without an answer
        // the job is offered all the same and lp's own answer counts.
        const RunResult state = runProgram({commands_.lpoptions}, {}, true, deadline);
        if (state.end == RunResult::End::timedOut) return PrinterStatus::timeout;
        if (state.succeeded && reportsMediaEmpty(state.output)) return PrinterStatus::outOfPaper;
    }

    // Fixed arguments only: silent, a job title, the job read from standard input.
    const RunResult submitted =
        runProgram({commands_.lp, "-s", "-t", "plectra"}, job, false, deadline);
    switch (submitted.end) {
        case RunResult::End::timedOut: return PrinterStatus::timeout;
        case RunResult::End::notStarted: return PrinterStatus::ioError;
        case RunResult::End::exited: break;
    }
    if (!submitted.succeeded || !submitted.inputComplete) return PrinterStatus::ioError;
    return PrinterStatus::accepted;
}

}  // namespace plectra
