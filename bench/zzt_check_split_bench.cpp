// plectra-zzt's check and split of a code export of 10,000 #PLAY lines, each a 30-note tune put
// in through the editor's own note entry, run as the program runs them: the file read from the
// in-memory file system, the report or the split export written to a string stream.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/zzt/commands.h"
#include "testing/memory_file_system.h"
#include "tune/tune_commands.h"
#include "tune/tune_state.h"

namespace plectra::bench {
namespace {

constexpr int kExportLines = 10000;

// The code text of 30 notes that walk the tab, line A fret 20 among them.
std::string tuneCodeText(int seed) {
    TuneState tune;
    resetTune(tune);
    for (int note = 0; note < kTabColumns; ++note) {
        const int step = seed * 7 + note * 5;
        const bool top = note % 9 == 4;
        tune.currentLine = static_cast<float>(top ? 1 : 1 + step % kTabLines);
        addNote(tune, top ? 20 : step % 21);
    }
    return tune.codeText;
}

std::string longExport() {
    std::vector<std::string> tunes;
    for (int seed = 0; seed < 16; ++seed) tunes.push_back(tuneCodeText(seed));
    std::string bytes;
    for (int line = 0; line < kExportLines; ++line) {
        bytes += "#PLAY " + tunes[static_cast<std::size_t>(line) % tunes.size()] + "\r\n";
    }
    return bytes + "*\r\n";
}

void runCommand(benchmark::State& state, const std::vector<std::string>& args) {
    testing::MemoryFileSystem files;
    const std::string bytes = longExport();
    files.addFile("LONG.TXT", bytes);
    std::size_t written = 0;
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        zzt::CommandContext context{files, in, out, err};
        const int status = zzt::runPlectraZzt(args, context);
        if (status == zzt::kExitBadInput || !err.str().empty()) {
            state.SkipWithError("the command failed");
            break;
        }
        written = out.str().size();
        benchmark::DoNotOptimize(written);
    }
    state.counters["input_bytes"] = static_cast<double>(bytes.size());
    state.counters["output_bytes"] = static_cast<double>(written);
}

void BM_ZztCheck10000Lines(benchmark::State& state) {
    runCommand(state, {"check", "LONG.TXT"});
}
BENCHMARK(BM_ZztCheck10000Lines)->Unit(benchmark::kMillisecond);

void BM_ZztCheckJson10000Lines(benchmark::State& state) {
    runCommand(state, {"check", "--json", "LONG.TXT"});
}
BENCHMARK(BM_ZztCheckJson10000Lines)->Unit(benchmark::kMillisecond);

void BM_ZztSplit10000Lines(benchmark::State& state) {
    runCommand(state, {"split", "LONG.TXT"});
}
BENCHMARK(BM_ZztSplit10000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plectra::bench
