// zzm: the music split as split does it, as one song of a ZZM music file (the world editor
// puts "#play " before each of its lines when it imports it).
#include "app/zzt/commands.h"
#include "app/zzt/music_split.h"
#include "files/zzm_file.h"

namespace plectra::zzt {

// Splits the one input and writes it as the ZZM file's one song.
int runZzm(const CommandLine& line, CommandContext& context) {
    const std::optional<std::string> title = line.value(kTitleOption.name);
    if (!title) throw UsageError{"zzm needs --title TITLE"};
    if (!isZzmTitle(*title)) throw UsageError{"--title needs a title of one line"};
    const SplitInput split = splitOneInput(line, context);
    if (split.exitStatus != kExitOk) return split.exitStatus;
    const std::string text = zzmFileText(*title, {ZzmSong{*title, split.lines}});
    return writeOutput(line, context, text) ? kExitOk : kExitProblem;
}

}  // namespace plectra::zzt
