// The SIGINT flag: the one piece of global state, since a signal handler can reach no other.
#include "platform/sound/stop_signal.h"

#include <csignal>

namespace plectra {

namespace {

volatile std::sig_atomic_t gStopRequested = 0;

// The SIGINT handler: it only notes the request.
void noteStop(int) {
    gStopRequested = 1;
}

}  // namespace

StopSignal::StopSignal() {
    gStopRequested = 0;
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked wait returns early, so the stop is seen at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &saved_);
}

StopSignal::~StopSignal() {
    sigaction(SIGINT, &saved_, nullptr);
}

bool StopSignal::requested() {
    return gStopRequested != 0;
}

}  // namespace plectra
