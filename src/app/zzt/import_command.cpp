// import: ordinary ASCII guitar tab to ZZT music. The tab's notes go through the editor's own
// octave rule; the music is split as split does it and written as a code export (standard
// output or -o), a ZZM file (--zzm with --title), or a Plectra tune file (--tune) that holds
// the tune as the editor would after the notes were typed.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/zzt/commands.h"
#include "app/zzt/music_split.h"
#include "app/zzt/tab_input.h"
#include "app/zzt/tab_options.h"
#include "files/code_export.h"
#include "files/tab_import.h"
#include "files/tune_file.h"
#include "files/zzm_file.h"
#include "tune/tab_tune.h"
#include "tune/zzt_parse.h"

namespace plectra::zzt {

namespace {

// Messages of one kind beyond this many are counted, not listed.
constexpr std::size_t kMessagesListed = 20;
constexpr std::string_view kLineNames[] = {"e", "B", "G", "D", "A", "E"};

// The note of a chord that --chords chooses (top when not given).
ChordChoice chordOption(const CommandLine& line) {
    const std::optional<std::string> text = line.value(kChordsOption.name);
    if (!text || *text == "top") return ChordChoice::top;
    if (*text == "bottom") return ChordChoice::bottom;
    if (*text == "arpeggio") return ChordChoice::arpeggio;
    throw UsageError{"--chords takes top, bottom or arpeggio, not \"" + *text + "\""};
}

// What import writes: a code export (the default), a ZZM file or a tune file.
enum class Output { codeExport, zzm, tune };

// Which of the outputs the command line asks for, checked against the options that go with it.
Output outputOption(const CommandLine& line) {
    const int given = static_cast<int>(line.has(kOutputOption.name)) +
                      static_cast<int>(line.has(kZzmOption.name)) +
                      static_cast<int>(line.has(kTuneOption.name));
    if (given > 1) throw UsageError{"give one of -o, --zzm and --tune"};
    if (line.has(kTitleOption.name) && !line.has(kZzmOption.name)) {
        throw UsageError{"--title goes with --zzm"};
    }
    if (line.has(kNoEndLineOption.name) &&
        (line.has(kZzmOption.name) || line.has(kTuneOption.name))) {
        throw UsageError{"--no-end-line is for a code export"};
    }
    if (line.has(kZzmOption.name)) {
        const std::optional<std::string> title = line.value(kTitleOption.name);
        if (!title) throw UsageError{"--zzm needs --title TITLE"};
        if (!isZzmTitle(*title)) throw UsageError{"--title needs a title of one line"};
        return Output::zzm;
    }
    if (line.has(kTuneOption.name)) {
        // The editor types notes without lengths, and its tune file holds none.
        if (line.has(kSpacingOption.name) || line.has(kLengthOption.name)) {
            throw UsageError{
                "--tune holds the notes as the editor types them, without lengths: "
                "leave out --spacing and --length"};
        }
        if (line.has(kWidthOption.name)) throw UsageError{"--tune writes one code text, not lines"};
        return Output::tune;
    }
    return Output::codeExport;
}

// Says each message on standard error up to a limit, then how many more there were.
void reportAll(const std::string& name, const std::vector<std::string>& messages,
               std::string_view more, CommandContext& context) {
    const std::size_t listed = std::min(messages.size(), kMessagesListed);
    for (std::size_t i = 0; i < listed; ++i) {
        context.err << kProgramName << ": " << name << ": " << messages[i] << "\n";
    }
    if (messages.size() > listed) {
        context.err << kProgramName << ": " << name << ": and " << messages.size() - listed << " "
                    << more << "\n";
    }
}

// What the reader could not use.
void reportProblems(const std::string& name, const TabReading& reading, CommandContext& context) {
    std::vector<std::string> messages;
    for (const TabProblem& problem : reading.problems) messages.push_back(problem.message);
    reportAll(name, messages, "more lines that could not be read", context);
}

// The notes that ZZT cannot play where the tab has them, found as check finds them: an octave
// sign of the code text that ZZT's 1..6 hold throws away leaves the note after it an octave
// off.
void reportLostSigns(const std::string& name, const TabImport& tab, CommandContext& context) {
    const ZztMusic music = parseZztMusic(tab.codeText, ZztLimits::none);
    std::vector<std::string> messages;
    std::size_t reported = music.soundPositions.size();
    for (const ZztLostSign& lost : music.lostSigns) {
        const auto after = std::upper_bound(music.soundPositions.begin(),
                                            music.soundPositions.end(), lost.position);
        const auto index = static_cast<std::size_t>(after - music.soundPositions.begin());
        if (index == reported || index >= tab.notes.size()) continue;
        reported = index;
        const TabNote& note = tab.notes[index].source;
        messages.push_back("line " + std::to_string(note.inputLine) + ", fret " +
                           std::to_string(note.fret) + " on the " +
                           std::string(kLineNames[note.line - 1]) + " string: the \"" +
                           std::string(1, lost.sign) + "\" before it (code character " +
                           std::to_string(lost.position + 1) +
                           ") is lost to ZZT's octaves 1 to 6, so ZZT plays it an octave " +
                           (lost.sign == '+' ? "low" : "high"));
    }
    reportAll(name, messages, "more notes that ZZT plays an octave off", context);
}

// A command line whose -o is the path given, so that every output is written as -o writes.
CommandLine writingTo(const CommandLine& line, const std::string& path) {
    CommandLine target = line;
    target.options[std::string(kOutputOption.name)] = path;
    return target;
}

// --tune: the tune as the editor holds it once the notes are typed, in the editor's tune file.
int writeTune(const CommandLine& line, const std::string& name, const TabImport& tab,
              CommandContext& context) {
    if (const std::optional<TabNote> note = firstNoteTheEditorCannotType(tab.notes)) {
        const std::string_view string = kLineNames[note->line - 1];
        context.err << kProgramName << ": " << name << ": line " << note->inputLine << ": "
                    << (note->fret > 20
                            ? "fret " + std::to_string(note->fret) + " on the " +
                                  std::string(string) + " string is above Plectra's frets 0 to 20"
                            : "the tab is not in standard tuning, the only one "
                              "Plectra's editor plays")
                    << "; no tune file written\n";
        return kExitProblem;
    }
    reportLostSigns(name, tab, context);
    TuneState tune;
    typeIntoTune(tune, tab.notes);
    const std::string path = *line.value(kTuneOption.name);
    return writeOutput(writingTo(line, path), context, tuneFileBytes(tune)) ? kExitOk
                                                                            : kExitProblem;
}

// The tab read from the operand and imported, or the exit status when there is nothing to
// write: no such file, no text, no tab system, no notes (each said on standard error).
struct ReadImport {
    TabImport tab;
    int exitStatus = kExitOk;
};
ReadImport readImport(const std::string& operand, const std::string& name,
                      const TabImportOptions& options, CommandContext& context) {
    const TabBytes input = readTabBytes(operand, context);
    if (!input.error.empty()) {
        context.err << kProgramName << ": " << name << ": " << input.error << "\n";
        return {{}, kExitBadInput};
    }
    if (const std::optional<std::size_t> at = firstBinaryByte(input.bytes)) {
        context.err << kProgramName << ": " << name
                    << ": it is not a text file (a control byte at offset " << *at << ")\n";
        return {{}, kExitBadInput};
    }
    TabImport tab = importTab(input.bytes, options);
    reportProblems(name, tab.reading, context);
    if (tab.reading.systems == 0) {
        context.err << kProgramName << ": " << name << ": no tab in its " << tab.reading.inputLines
                    << " line" << (tab.reading.inputLines == 1 ? "" : "s")
                    << " (a tab system is six string lines of dashes and frets); nothing written\n";
        return {{}, kExitBadInput};
    }
    if (tab.notes.empty()) {
        context.err << kProgramName << ": " << name
                    << ": the tab holds no notes; nothing written\n";
        return {{}, kExitBadInput};
    }
    return {std::move(tab), kExitOk};
}

}  // namespace

int runImport(const CommandLine& line, CommandContext& context) {
    const Output output = outputOption(line);
    TabImportOptions options;
    options.chords = chordOption(line);
    const std::optional<char> length = lengthOption(line);
    const int width =
        wholeNumberOption(line, kWidthOption.name, kSmallestWidth, kLargestWidth, kDefaultWidth);
    if (line.operands.size() != 1)
        throw UsageError{"import takes one tab file (or - for standard input)"};
    const std::string& operand = line.operands.front();
    const std::string name = operand == "-" ? "standard input" : operand;
    if (line.has(kSpacingOption.name))
        options.spacingBaseTicks = durationOfLetter(length.value_or('t'));

    const ReadImport read = readImport(operand, name, options, context);
    if (read.exitStatus != kExitOk) return read.exitStatus;
    const TabImport& tab = read.tab;
    const int done = tab.reading.problems.empty() ? kExitOk : kExitProblem;

    if (output == Output::tune) {
        const int status = writeTune(line, name, tab, context);
        return status == kExitOk ? done : status;
    }
    reportLostSigns(name, tab, context);
    const std::vector<MusicLine> music = {{playLine(tab.codeText), tab.codeText}};
    // --length goes in front of every line, as split puts it; with --spacing the code text
    // already holds the lengths.
    const std::optional<char> lineLength =
        options.spacingBaseTicks ? std::optional<char>() : length;
    const std::optional<std::vector<std::string>> lines =
        splitMusicLines(music, width, lineLength, context);
    if (!lines) return kExitProblem;
    if (output == Output::zzm) {
        const std::string title = *line.value(kTitleOption.name);
        const std::string text = zzmFileText(title, {ZzmSong{title, *lines}});
        return writeOutput(writingTo(line, *line.value(kZzmOption.name)), context, text)
                   ? done
                   : kExitProblem;
    }
    const std::string text = codeExportText(*lines, !line.has(kNoEndLineOption.name));
    return writeOutput(line, context, text) ? done : kExitProblem;
}

}  // namespace plectra::zzt
