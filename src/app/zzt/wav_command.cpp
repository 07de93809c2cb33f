// wav: the music as ZZT sounds it on the PC speaker, as a 16-bit mono WAV file (-o), or on
// standard output when that is not a terminal.
#include "app/zzt/commands.h"
#include "app/zzt/sound_commands.h"
#include "tune/zzt_render.h"

namespace plectra::zzt {

int runWav(const CommandLine& line, CommandContext& context) {
    if (context.sound == nullptr) {
        context.err << kProgramName << ": wav has no sound system here\n";
        return kExitProblem;
    }
    SoundSystem& sound = *context.sound;
    if (!line.has(kOutputOption.name) && sound.standardOutputIsTerminal()) {
        throw UsageError{"wav writes a sound file: give -o NAME.WAV (or send it down a pipe)"};
    }
    const SoundOutcome sounded = soundInput(line, context);
    if (!sounded.music) return sounded.status;
    const SoundedMusic& music = *sounded.music;
    // The samples go to the encoder as they are made, a block at a time.
    std::string error;
    const std::optional<std::string> bytes = sound.wavEncoder().encodeStream(
        music.starts.back(), music.rate,
        [&music](const SampleWriter& writer) {
            renderSoundsInto(music.sounding.sounds, music.drums, music.rate, writer);
        },
        error);
    if (!bytes) {
        context.err << kProgramName << ": the WAV file cannot be made: " << error << "\n";
        return kExitProblem;
    }
    return writeOutput(line, context, *bytes) ? kExitOk : kExitProblem;
}

}  // namespace plectra::zzt
