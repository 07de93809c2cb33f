// split: the music as #PLAY lines of at most --width characters, as a code export (CR LF, the
// * end line unless --no-end-line) in the file of -o or on standard output.
#include "app/zzt/commands.h"
#include "app/zzt/music_split.h"
#include "files/code_export.h"

namespace plectra::zzt {

// Splits the one input and writes the code export.
int runSplit(const CommandLine& line, CommandContext& context) {
    const SplitInput split = splitOneInput(line, context);
    if (split.exitStatus != kExitOk) return split.exitStatus;
    const std::string text = codeExportText(split.lines, !line.has(kNoEndLineOption.name));
    return writeOutput(line, context, text) ? kExitOk : kExitProblem;
}

}  // namespace plectra::zzt
