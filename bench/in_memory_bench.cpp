// The in-memory work behind each key: drawing the editor screen, one whole X command through
// the command loop, the number text, reading a tune file and the (W)ait pictures. Everything
// runs on the real program code with the scripted keyboard and the in-memory file system.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench_support.h"
#include "console/colour_blocks.h"
#include "console/console.h"
#include "console/number_text.h"
#include "files/file_commands.h"
#include "screens/editor.h"
#include "testing/scenario.h"
#include "tune/tune_state.h"

namespace plectra::bench {
namespace {

// Draws the editor screen of an empty tune.
void BM_EditorScreenEmptyTune(benchmark::State& state) {
    testing::Scenario scenario;
    resetTune(scenario);
    for (auto _ : state) {
        editorScreen(scenario.tune, scenario.console);
        benchmark::DoNotOptimize(scenario.console.screen());
    }
}
BENCHMARK(BM_EditorScreenEmptyTune);

// Draws the editor screen of a full tune, whose tab lines wrap.
void BM_EditorScreenFullTune(benchmark::State& state) {
    testing::Scenario scenario;
    fillTune(scenario);
    state.counters["code_chars"] = static_cast<double>(scenario.tune.codeText.size());
    for (auto _ : state) {
        editorScreen(scenario.tune, scenario.console);
        benchmark::DoNotOptimize(scenario.console.screen());
    }
}
BENCHMARK(BM_EditorScreenFullTune);

// One X command as the user meets it: the key, the fret prompt answered "3" and Enter, the note
// put in, the editor screen drawn again, up to the wait for the next key. The tune is reset
// (outside the timing) before it fills up, so that no limit message is ever waited for.
void BM_PutNoteCycle(benchmark::State& state) {
    testing::Scenario scenario;
    resetTune(scenario);
    const TuneState emptyTune = scenario.tune;
    for (auto _ : state) {
        if (scenario.tune.nextColumn >= static_cast<float>(kTabColumns - 1)) {
            state.PauseTiming();
            scenario.tune = emptyTune;
            state.ResumeTiming();
        }
        scenario.terminal.type("x3\r");
        const testing::RunEnd end = scenario.runEditor();
        if (end != testing::RunEnd::scriptRanOut) {
            state.SkipWithError("the command loop ended");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutNoteCycle);

// Writes numbers of every form as text.
void BM_NumberToText(benchmark::State& state) {
    static constexpr std::array<float, 8> kNumbers = {0.0f, 5.0f,        20.0f,       -3.0f,
                                                      2.5f, 3.14159265f, 12345678.0f, 0.00000001f};
    for (auto _ : state) {
        for (float number : kNumbers) benchmark::DoNotOptimize(numberToText(number));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kNumbers.size()));
}
BENCHMARK(BM_NumberToText);

// A full tune saved by S is 5 + 12 x 30 = 365 lines; L reads it back (the file name typed at
// the prompt included).
void BM_LoadTuneFile(benchmark::State& state) {
    testing::Scenario scenario;
    fillTune(scenario);
    scenario.terminal.type("song\r");
    saveTune(scenario.tune, scenario.console, scenario.files);
    const std::string stored = scenario.fileSystem.contents("SONG.TUN");
    std::size_t lines = 0;
    for (std::size_t at = stored.find("\r\n"); at != std::string::npos;
         at = stored.find("\r\n", at + 2)) {
        ++lines;
    }
    if (lines != 365) {
        state.SkipWithError(("the saved tune has " + std::to_string(lines) + " lines").c_str());
        return;
    }
    state.counters["file_lines"] = static_cast<double>(lines);
    for (auto _ : state) {
        scenario.terminal.type("song\r");
        loadTune(scenario.tune, scenario.console, scenario.files);
        benchmark::DoNotOptimize(scenario.tune.codeText);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stored.size()));
}
BENCHMARK(BM_LoadTuneFile);

// (W)ait with no key waiting: every poll finds none, so pictures follow one another as fast as
// the console draws them. items_per_second is pictures per second.
void BM_ColourBlocks(benchmark::State& state) {
    constexpr int kPicturesPerRun = 10000;
    testing::Scenario scenario;
    RandomSource random;
    for (auto _ : state) {
        scenario.terminal.setIdlePolls(kPicturesPerRun - 1);
        scenario.terminal.type("k");
        colourBlocks(scenario.console, random);
    }
    state.SetItemsProcessed(state.iterations() * kPicturesPerRun);
}
BENCHMARK(BM_ColourBlocks);

}  // namespace
}  // namespace plectra::bench
