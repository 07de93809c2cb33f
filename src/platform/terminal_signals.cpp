// The signal handlers and their flags; the program's loops look at the flags and unwind.
#include "platform/terminal_signals.h"

#include <signal.h>

#include <utility>

#include "console/program_end.h"
#include "platform/terminal_modes.h"

namespace plectra {

namespace {

volatile std::sig_atomic_t gEndingSignal = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gContinued = 0;

// The actions the crash signals had, for the crash handler to hand on to (the default, or a
// sanitizer's report).
struct sigaction gCrashPrevious[32];

// An ending signal: noted for the loops, the first one wins.
void noteEnding(int signal) {
    if (gEndingSignal == 0) gEndingSignal = signal;
}

// SIGWINCH: the size is read again at the next look.
void noteResize(int) {
    gResized = 1;
}

// SIGCONT: the program's modes again, and a whole repaint at the next look.
void onContinue(int) {
    enterModesInHandler();
    gContinued = 1;
    gResized = 1;  // the size may have changed while stopped
}

// SIGTSTP: the shell's modes back, then stop for real; the continue takes the modes again.
void onStop(int signal) {
    leaveModesInHandler();
    struct sigaction stop {};
    struct sigaction mine {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(signal, &stop, &mine);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    sigaction(signal, &mine, nullptr);
    // A stop sent to a process group that no shell controls is discarded by the system: the
    // program goes on, in its modes again.
    if (!modesActiveInHandler()) {
        enterModesInHandler();
        gContinued = 1;
    }
}

// A crash: the terminal's modes back, then the signal's previous action.
void onCrash(int signal) {
    leaveModesInHandler();
    if (signal > 0 && signal < 32) sigaction(signal, &gCrashPrevious[signal], nullptr);
    raise(signal);
}

}  // namespace

const std::vector<int>& endingSignals() {
    static const std::vector<int> kSignals = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,
                                              SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ};
    return kSignals;
}

const std::vector<int>& crashSignals() {
    static const std::vector<int> kSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    return kSignals;
}

TerminalSignals::TerminalSignals() {
    gEndingSignal = 0;
    gResized = 0;
    gContinued = 0;
    auto install = [this](int signal, void (*handler)(int), int flags) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigfillset(&action.sa_mask);
        sigdelset(&action.sa_mask, SIGCONT);
        for (int crash : crashSignals()) sigdelset(&action.sa_mask, crash);
        action.sa_flags = flags;
        struct sigaction before {};
        sigaction(signal, &action, &before);
        previous_.emplace_back(signal, before);
        return before;
    };
    // No SA_RESTART: a signal ends a blocked wait at once.
    for (int signal : endingSignals()) install(signal, noteEnding, 0);
    install(SIGWINCH, noteResize, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGTSTP, onStop, SA_RESTART);
    install(SIGPIPE, SIG_IGN, 0);
    for (int signal : crashSignals()) {
        gCrashPrevious[signal] = install(signal, onCrash, SA_NODEFER);
    }
}

TerminalSignals::~TerminalSignals() {
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) {
        sigaction(it->first, &it->second, nullptr);
    }
}

int pendingEndingSignal() noexcept {
    return gEndingSignal;
}

void endOnPendingSignal() {
    if (const int signal = gEndingSignal; signal != 0) {
        gEndingSignal = 0;
        throw ProgramEnd{128 + signal};
    }
}

bool takeResize() noexcept {
    if (gResized == 0) return false;
    gResized = 0;
    return true;
}

bool takeContinued() noexcept {
    if (gContinued == 0) return false;
    gContinued = 0;
    return true;
}

}  // namespace plectra
