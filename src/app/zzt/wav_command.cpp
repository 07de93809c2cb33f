// wav: the music as ZZT sounds it on the PC speaker, as a 16-bit mono WAV file (-o), or on
// standard output when that is not a terminal.
#include "app/zzt/commands.h"
#include "app/zzt/sound_commands.h"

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
    RenderOutcome rendered = renderInput(line, context);
    if (!rendered.music) return rendered.status;
    std::string error;
    const std::optional<std::string> bytes =
        sound.wavEncoder().encode(rendered.music->samples, rendered.music->rate, error);
    if (!bytes) {
        context.err << kProgramName << ": the WAV file cannot be made: " << error << "\n";
        return kExitProblem;
    }
    return writeOutput(line, context, *bytes) ? kExitOk : kExitProblem;
}

}  // namespace plectra::zzt
