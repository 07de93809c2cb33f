// The input of wav and play: read, and queued as ZZT queues it.
#include <limits>
#include <random>

#include "app/zzt/sound_commands.h"
#include "tune/zzt_render.h"

namespace plectra::zzt {

namespace {

// The seed of --seed, or one drawn from the system: ZZT too draws its drums anew at each start.
std::uint32_t drumSeed(const CommandLine& line) {
    const std::optional<std::string> text = line.value(kSeedOption.name);
    if (!text) return std::random_device{}();
    std::uint64_t seed = 0;
    // Ten characters are enough for 4294967295, and even 9999999999 fits the 64-bit sum, so the
    // sum cannot wrap before the range check below. Leading zeros count too: an eleven-character
    // "00000000001" is refused.
    bool digits = !text->empty() && text->size() <= 10;
    for (char c : *text) {
        if (c < '0' || c > '9') digits = false;
        if (digits) seed = seed * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (!digits || seed > std::numeric_limits<std::uint32_t>::max()) {
        throw UsageError{"--seed takes a whole number from 0 to 4294967295, not \"" + *text + "\""};
    }
    return static_cast<std::uint32_t>(seed);
}

// Tells which lines ZZT's queue drops: they are not heard.
void reportDroppedLines(const ZztSounding& sounding, CommandContext& context) {
    for (std::size_t i = 0; i < sounding.dropped.size(); ++i) {
        if (sounding.dropped[i]) {
            context.err << kProgramName << ": #PLAY line " << i + 1
                        << " is not heard: ZZT's sound queue has no room for it\n";
        }
    }
}

}  // namespace

SoundOutcome soundInput(const CommandLine& line, CommandContext& context) {
    const int rate =
        wholeNumberOption(line, kRateOption.name, kLowestRate, kHighestRate, kDefaultRate);
    // A bad --seed throws here, before the input is read, so nothing has been taken from standard
    // input by then.
    const std::uint32_t seed = drumSeed(line);
    const std::optional<char> length = lengthOption(line);
    const NamedInput input = readOneInput(line, context);
    if (!input.input.ok()) {
        reportBadInput(input, context);
        return {std::nullopt, kExitBadInput};
    }
    SoundedMusic music;
    music.rate = rate;
    // The length goes in before the texts are collected below, so what is sounded matches the
    // lines kept in the result.
    music.lines = withLength(input.input.lines, length);
    std::vector<std::string> texts;
    for (const MusicLine& musicLine : music.lines) texts.push_back(musicLine.music);
    music.sounding = soundZztLines(texts);
    reportDroppedLines(music.sounding, context);
    // The limit is tested before the start positions and drum tables are made, so music that is
    // too long costs neither. Dropped lines have been reported by then.
    if (totalTicks(music.sounding.sounds) > kLongestSoundedTicks) {
        context.err << kProgramName << ": " << input.name << ": the music lasts "
                    << totalTicks(music.sounding.sounds) << " ticks, longer than ZZT can queue ("
                    << kLongestSoundedTicks << "); nothing is rendered\n";
        return {std::nullopt, kExitProblem};
    }
    music.starts = soundStarts(music.sounding.sounds, rate);
    music.drums = makeDrumTables(seed);
    // On success the music is always set; both failures return nullopt with their own status, and
    // runWav tells them apart from success by that alone.
    return {std::move(music), kExitOk};
}

}  // namespace plectra::zzt
