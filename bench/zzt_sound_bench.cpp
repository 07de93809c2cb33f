// plectra-zzt's wav of one 127-note #PLAY line, in memory: the whole command (the music read,
// queued, rendered and encoded by libsndfile, the file written to the in-memory file system),
// and the rendering alone. The figure "x_real_time" is the music's length over the time taken.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/zzt/commands.h"
#include "platform/sound/platform_sound_system.h"
#include "testing/memory_file_system.h"
#include "tune/zzt_render.h"
#include "tune/zzt_sounding.h"

namespace plectra::bench {
namespace {

// 127 notes of one tick, climbing and falling through ZZT's octaves 2 to 5 (as bench/zzt_sound.py
// makes them), 6.98 seconds of music.
std::string line127() {
    std::string text;
    int octave = 3;
    int step = 1;
    const std::string letters = "cdefgab";
    for (int i = 0; i < 127; ++i) {
        if (i > 0 && i % 7 == 0) {
            if (octave + step < 2 || octave + step > 5) step = -step;
            octave += step;
            text += step > 0 ? '+' : '-';
        }
        const char letter = letters[static_cast<std::size_t>(i % 7)];
        text += letter;
        if (i % 3 == 0 && letter != 'e' && letter != 'b') text += '#';
    }
    return text;
}

constexpr double kSecondsOf127Ticks = 127 * 65536.0 / 1193182.0;

void BM_WavCommand127NoteLine(benchmark::State& state) {
    const std::string music = line127();
    testing::MemoryFileSystem files;
    PlatformSoundSystem sound;
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        zzt::CommandContext context{files, in, out, err, &sound};
        const int status =
            zzt::runPlectraZzt({"wav", "--text", music, "--seed", "1", "-o", "OUT.WAV"}, context);
        if (status != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
    state.counters["x_real_time"] =
        benchmark::Counter(kSecondsOf127Ticks, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = static_cast<double>(files.contents("OUT.WAV").size());
}
BENCHMARK(BM_WavCommand127NoteLine)->Unit(benchmark::kMillisecond);

void BM_Render127NoteLine(benchmark::State& state) {
    const ZztSounding sounding = soundZztLines({line127()});
    const DrumTables drums = makeDrumTables(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderSounds(sounding.sounds, drums, 44100));
    }
    state.counters["x_real_time"] =
        benchmark::Counter(kSecondsOf127Ticks, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Render127NoteLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plectra::bench
