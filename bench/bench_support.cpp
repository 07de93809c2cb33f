// Tunes for the benchmarks, made by New and the X command.
#include "bench_support.h"

#include <stdexcept>
#include <string>

#include "tune/tune_commands.h"

namespace plectra::bench {

void resetTune(testing::Scenario& scenario) {
    newTune(scenario.tune, scenario.console);
}

void fillTune(testing::Scenario& scenario) {
    resetTune(scenario);
    std::string keys;
    for (int note = 0; note < kTabColumns; ++note) {
        // A high a# on line A and a low f# on line F in turn: every note is a sharp three octaves
        // from the one before, so the code text is as long as notes can make it (5 characters a
        // note), and the two-digit frets make the tab lines wrap.
        keys += note % 2 == 0 ? "ax18\r" : "fx2\r";
    }
    keys += "kk";  // the two limit messages after the 30th note
    scenario.terminal.type(keys);
    if (scenario.runEditor() != testing::RunEnd::scriptRanOut ||
        scenario.tune.nextColumn != static_cast<float>(kTabColumns) ||
        scenario.terminal.keysLeft() != 0) {
        throw std::logic_error("the full tune could not be made");
    }
}

}  // namespace plectra::bench
