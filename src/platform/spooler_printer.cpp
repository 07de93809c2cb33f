// The print spooler adapter: one `lp` process per print, fed through a pipe, waited for
// within a time bound.
#include "platform/spooler_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <utility>

extern char** environ;

namespace plectra {

namespace {

using Clock = std::chrono::steady_clock;

// How long lp may take to end after it was asked to stop, before it is killed.
constexpr std::chrono::milliseconds kStopGrace{500};
constexpr std::chrono::milliseconds kExitPoll{5};

// Closes a descriptor once.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

// Ignores SIGPIPE while it lives, so a spooler that stops reading makes write fail with
// EPIPE instead of ending the program.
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

// The spawn settings for lp: the job on standard input, its output discarded, and default
// signal handling whatever this program has ignored or blocked.
class SpawnSetup {
  public:
    explicit SpawnSetup(int jobReadEnd) {
        ok_ = posix_spawn_file_actions_init(&actions_) == 0;
        if (!ok_) return;
        actionsReady_ = true;
        ok_ = posix_spawn_file_actions_adddup2(&actions_, jobReadEnd, STDIN_FILENO) == 0 &&
              posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY,
                                               0) == 0 &&
              posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO) == 0;
        if (!ok_) return;
        ok_ = posix_spawnattr_init(&attributes_) == 0;
        if (!ok_) return;
        attributesReady_ = true;
        sigset_t defaults;
        sigset_t unblocked;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        sigaddset(&defaults, SIGTERM);
        sigemptyset(&unblocked);
        ok_ = posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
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

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

enum class Delivery { complete, refused, timedOut };

// Writes the whole job into the pipe before the deadline. refused: the spooler closed its end.
Delivery deliver(int fd, std::string_view job, Clock::time_point deadline) {
    const IgnoredBrokenPipe ignored;
    while (!job.empty()) {
        pollfd ready{fd, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, millisecondsUntil(deadline));
        if (polled < 0) {
            if (errno == EINTR) continue;
            return Delivery::refused;
        }
        if (polled == 0) return Delivery::timedOut;
        const ssize_t written = ::write(fd, job.data(), job.size());
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return Delivery::refused;  // EPIPE: the spooler stopped reading
        }
        job.remove_prefix(static_cast<std::size_t>(written));
    }
    return Delivery::complete;
}

// How a wait for the spooler ended.
struct Ending {
    bool ended = false;     // false: still running at the deadline
    bool exitedOk = false;  // ended by exit status 0
};

// Waits for the process to end until the deadline.
Ending waitUntil(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid) return {true, WIFEXITED(status) && WEXITSTATUS(status) == 0};
        if (waited < 0 && errno != EINTR) return {true, false};  // nothing left to wait for
        if (Clock::now() >= deadline) return {false, false};
        timespec pause{0, static_cast<long>(std::chrono::nanoseconds(kExitPoll).count())};
        ::nanosleep(&pause, nullptr);
    }
}

// Stops a spooler that did not take the job in time: asked first, then killed.
void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    if (waitUntil(pid, Clock::now() + kStopGrace).ended) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

PrinterStatus submit(const std::string& lpProgram, std::string_view job,
                     std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) return PrinterStatus::ioError;
    Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);

    // Fixed arguments only: silent, a job title, the job read from standard input.
    std::array<std::string, 4> arguments{lpProgram, "-s", "-t", "plectra"};
    std::array<char*, 5> argv{arguments[0].data(), arguments[1].data(), arguments[2].data(),
                              arguments[3].data(), nullptr};

    pid_t pid = -1;
    {
        const SpawnSetup setup(readEnd.get());
        if (!setup.ok()) return PrinterStatus::ioError;
        if (posix_spawnp(&pid, lpProgram.c_str(), setup.actions(), setup.attributes(), argv.data(),
                         environ) != 0) {
            return PrinterStatus::ioError;  // no spooler here
        }
    }
    readEnd.reset();

    const int flags = ::fcntl(writeEnd.get(), F_GETFL);
    Delivery delivery = Delivery::refused;
    if (flags >= 0 && ::fcntl(writeEnd.get(), F_SETFL, flags | O_NONBLOCK) == 0) {
        delivery = deliver(writeEnd.get(), job, deadline);
    }
    writeEnd.reset();  // the end of the job for lp

    const Ending ending = delivery == Delivery::timedOut ? Ending{} : waitUntil(pid, deadline);
    if (!ending.ended) {
        stop(pid);
        return PrinterStatus::timeout;
    }
    if (delivery != Delivery::complete || !ending.exitedOk) return PrinterStatus::ioError;
    return PrinterStatus::accepted;
}

}  // namespace

SpoolerPrinter::SpoolerPrinter() : SpoolerPrinter("lp", kDefaultTimeout) {}

SpoolerPrinter::SpoolerPrinter(std::string lpProgram, std::chrono::milliseconds timeout)
    : lpProgram_(std::move(lpProgram)), timeout_(timeout) {}

PrinterStatus SpoolerPrinter::put(unsigned char c) {
    job_.push_back(static_cast<char>(c));
    return PrinterStatus::accepted;
}

PrinterStatus SpoolerPrinter::endJob() {
    std::string job;
    job.swap(job_);
    if (job.empty()) return PrinterStatus::accepted;
    return submit(lpProgram_, job, timeout_);
}

}  // namespace plectra
