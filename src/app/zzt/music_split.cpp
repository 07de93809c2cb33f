// The split of every line of an input.
#include "app/zzt/music_split.h"

#include "tune/zzt_split.h"

namespace plectra::zzt {

// Cuts each music text into pieces that fit the width and gathers them, in input order, in one
// flat list. splitOneInput reads the options and the input and passes its lines to
// splitMusicLines, which import calls directly with a single line. One note that cannot fit fails
// the whole split, and the pieces gathered so far are dropped.
std::optional<std::vector<std::string>> splitMusicLines(const std::vector<MusicLine>& lines,
                                                        int width, std::optional<char> length,
                                                        CommandContext& context) {
    std::vector<std::string> split;
    const ZztLineDuration lineDuration =
        length ? ZztLineDuration::always : ZztLineDuration::whenNotDefault;
    // Unsigned, so a width below kPlayCommandLength would wrap; callers ask for at least
    // kSmallestWidth.
    const std::size_t musicWidth = static_cast<std::size_t>(width) - kPlayCommandLength;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ZztSplit parts = splitZztMusic(withLength({lines[i]}, length).front().music, musicWidth,
                                       kZztSoundsPerLine, lineDuration);
        // Zero means that every note found a place.
        if (parts.unfitSound != 0) {
            context.err << kProgramName << ": line " << i + 1 << ", note " << parts.unfitSound
                        << ": a line that starts with it needs "
                        << parts.charactersNeeded + kPlayCommandLength
                        << " characters, more than the width " << width << "\n";
            return std::nullopt;
        }
        for (std::string& part : parts.lines) split.push_back(std::move(part));
    }
    return split;
}

SplitInput splitOneInput(const CommandLine& line, CommandContext& context) {
    const int width =
        wholeNumberOption(line, kWidthOption.name, kSmallestWidth, kLargestWidth, kDefaultWidth);
    const std::optional<char> length = lengthOption(line);
    const NamedInput input = readOneInput(line, context);
    if (!input.input.ok()) {
        reportBadInput(input, context);
        return {{}, kExitBadInput};
    }
    std::optional<std::vector<std::string>> lines =
        splitMusicLines(input.input.lines, width, length, context);
    // The reason is already on standard error, so only the status is passed on.
    if (!lines) return {{}, kExitProblem};
    return {*std::move(lines), kExitOk};
}

}  // namespace plectra::zzt
