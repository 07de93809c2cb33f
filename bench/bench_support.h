// Tunes for the benchmarks, made through the real commands on an in-memory program.
#pragma once

#include "testing/scenario.h"
#include "tune/tune_state.h"

namespace plectra::bench {

// A scenario whose tune has just been reset by New.
void resetTune(testing::Scenario& scenario);

// A scenario whose tune holds 30 notes put in with X, so that the tab is full, its lines wrap
// and the code text is as long as 30 notes make it (150 characters).
void fillTune(testing::Scenario& scenario);

}  // namespace plectra::bench
