// split: the music as #PLAY lines of at most --width characters, as a code export (CR LF, the
// * end line unless --no-end-line) in the file of -o or on standard output.
#include "app/zzt/commands.h"
#include "app/zzt/music_split.h"

namespace plectra::zzt {

int runSplit(const CommandLine& line, CommandContext& context) {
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
    std::string text;
    for (const std::string& music : *lines) text += kPlayCommand + music + "\r\n";
    if (!line.has(kNoEndLineOption.name)) text += "*\r\n";
    return writeOutput(line, context, text) ? kExitOk : kExitProblem;
}

}  // namespace plectra::zzt
