// zzm: the music split as split does it, as one song of a ZZM music file (the world editor
// puts "#play " before each of its lines when it imports it).
#include "app/zzt/commands.h"
#include "app/zzt/music_split.h"
#include "files/zzm_file.h"

namespace plectra::zzt {

int runZzm(const CommandLine& line, CommandContext& context) {
    const std::optional<std::string> title = line.value(kTitleOption.name);
    if (!title) throw UsageError{"zzm needs --title TITLE"};
    if (!isZzmTitle(*title)) throw UsageError{"--title needs a title of one line"};
    const int width =
        wholeNumberOption(line, kWidthOption.name, kSmallestWidth, kLargestWidth, kDefaultWidth);
    const std::optional<char> length = lengthOption(line);
    const NamedInput input = readOneInput(line, context);
    if (!input.input.ok()) {
        reportBadInput(input, context);
        return kExitBadInput;
    }
    const std::optional<std::vector<std::string>> lines =
        splitMusicLines(input.input.lines, width, length, context);
    if (!lines) return kExitProblem;
    const std::string text = zzmFileText(*title, {ZzmSong{*title, *lines}});
    return writeOutput(line, context, text) ? kExitOk : kExitProblem;
}

}  // namespace plectra::zzt
