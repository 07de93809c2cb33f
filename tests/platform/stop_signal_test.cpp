// Ctrl-C (SIGINT) while a StopSignal lives sets its flag and does not end the process; after it,
// SIGINT is handled as before.
#include "platform/sound/stop_signal.h"

#include <gtest/gtest.h>

#include <csignal>

namespace plectra {
namespace {

int gEarlierHandlerCalls = 0;
void earlierHandler(int) {
    ++gEarlierHandlerCalls;
}

TEST(StopSignal, SigintIsNotedAndTheEarlierHandlingComesBack) {
    gEarlierHandlerCalls = 0;
    std::signal(SIGINT, earlierHandler);
    {
        StopSignal stop;
        EXPECT_FALSE(stop.requested());
        std::raise(SIGINT);
        EXPECT_TRUE(stop.requested());
        EXPECT_EQ(gEarlierHandlerCalls, 0);
    }
    std::raise(SIGINT);
    EXPECT_EQ(gEarlierHandlerCalls, 1);
    {
        // A new StopSignal starts with no request.
        StopSignal again;
        EXPECT_FALSE(again.requested());
    }
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace
}  // namespace plectra
