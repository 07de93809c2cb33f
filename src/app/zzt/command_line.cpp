// The command-line parser and the steps that every command shares.
#include "app/zzt/command_line.h"

#include <algorithm>
#include <charconv>

#include "files/code_export.h"
#include "files/file_replacement.h"

namespace plectra::zzt {

namespace {

// A lone "-" starts with a dash but is an operand, so the parser tests for it before it looks for
// options.
constexpr std::string_view kStandardInput = "-";
// Lower case only; lengthOption folds a capital before it searches here.
constexpr std::string_view kDurationLetters = "tsiqhw";

}  // namespace

// An option given without a value yields an empty string, not nothing, so a caller can still tell
// it from an absent one.
std::optional<std::string> CommandLine::value(std::string_view name) const {
    const auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

// One pass from left to right: options and operands may be mixed, operands keep their order, and
// an option given twice keeps its last value.
CommandLine parseCommandArguments(std::string_view command, const std::vector<std::string>& args,
                                  const std::vector<OptionDefinition>& accepted) {
    CommandLine line;
    line.command = std::string(command);
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The empty test must come before front(), which needs at least one character. After "--"
        // even "--json" lands among the operands.
        if (optionsEnded || arg == kStandardInput || arg.empty() || arg.front() != '-') {
            line.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        // Without an equals sign, find gives npos and substr takes the whole argument;
        // "--width=30" gives "--width".
        const std::string name = arg.substr(0, equals);
        const OptionDefinition* option = findNamed(accepted, name);
        if (option == nullptr) {
            throw UsageError{std::string(command) + " has no option " + name};
        }
        if (option->valueName.empty()) {
            if (equals != std::string::npos) {
                throw UsageError{name + " takes no value"};
            }
            line.options[name] = "";
        } else if (equals != std::string::npos) {
            // Only the first equals sign splits, so "--title=a=b" gives "a=b" and "--title=" an
            // empty value.
            line.options[name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, a leading dash included, and the
            // increment keeps the loop from reading it again.
            line.options[name] = args[++i];
        } else {
            throw UsageError{name + " needs a value (" + std::string(option->valueName) + ")"};
        }
    }
    return line;
}

// The fallback is returned as it is, without a check against the range.
int wholeNumberOption(const CommandLine& line, std::string_view name, int lowest, int highest,
                      int fallback) {
    const std::optional<std::string> text = line.value(name);
    if (!text) return fallback;
    int number = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, number);
    // from_chars reports overflow and text without leading digits through error; stop != end
    // catches a rest, as in "30x". Blanks or a plus sign in front are refused too.
    if (text->empty() || error != std::errc() || stop != end || number < lowest ||
        number > highest) {
        throw UsageError{std::string(name) + " takes a whole number from " +
                         std::to_string(lowest) + " to " + std::to_string(highest) + ", not \"" +
                         *text + "\""};
    }
    return number;
}

std::optional<char> lengthOption(const CommandLine& line) {
    const std::optional<std::string> text = line.value(kLengthOption.name);
    if (!text) return std::nullopt;
    if (text->size() == 1) {
        char letter = (*text)[0];
        // 'Q' is 81, and 81 - 65 + 97 gives 113, 'q'.
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
        if (kDurationLetters.find(letter) != std::string_view::npos) return letter;
    }
    throw UsageError{"--length takes one of the letters t s i q h w, not \"" + *text + "\""};
}

std::vector<MusicLine> withLength(std::vector<MusicLine> lines, std::optional<char> letter) {
    if (!letter) return lines;
    for (MusicLine& line : lines) {
        // The whole line is rebuilt from the changed music so that the two stay in step; the
        // line's length is not checked again here.
        line.music.insert(line.music.begin(), *letter);
        line.line = playLine(line.music);
    }
    return lines;
}

// The inputs are returned without a look at ok(), so the caller must test each one before using
// its lines. The result is never empty, because a command line that names no input throws.
std::vector<NamedInput> readInputs(const CommandLine& line, CommandContext& context) {
    std::vector<NamedInput> inputs;
    if (const std::optional<std::string> text = line.value(kTextOption.name)) {
        if (!line.operands.empty()) throw UsageError{"give either --text or files, not both"};
        inputs.push_back({"--text", musicFromText(*text)});
        return inputs;
    }
    if (line.operands.empty()) throw UsageError{line.command + " needs a file (or --text)"};
    for (const std::string& operand : line.operands) {
        if (operand == kStandardInput) {
            inputs.push_back({"standard input", readMusicStream(context.in)});
        } else {
            inputs.push_back({operand, readMusicFile(context.fileSystem, operand)});
        }
    }
    return inputs;
}

NamedInput readOneInput(const CommandLine& line, CommandContext& context) {
    if (line.operands.size() > 1) throw UsageError{line.command + " takes one file"};
    // front() relies on readInputs throwing rather than returning an empty list.
    return std::move(readInputs(line, context).front());
}

// Only prints; the exit status is left to the caller, as runCheck does with kExitBadInput.
void reportBadInput(const NamedInput& input, CommandContext& context) {
    context.err << kProgramName << ": " << input.name << ": " << input.input.error << '\n';
}

bool writeOutput(const CommandLine& line, CommandContext& context, std::string_view bytes) {
    const std::optional<std::string> path = line.value(kOutputOption.name);
    if (!path) {
        context.out << bytes;
        // Flushing first lets a failure that shows only when buffered bytes go out count in the
        // result.
        context.out.flush();
        return static_cast<bool>(context.out);
    }
    // The file is replaced whole, or stays as it was.
    OpenResult opened = openReplacement(context.fileSystem, *path);
    if (opened.status != OpenStatus::ok || !opened.handle) {
        context.err << kProgramName << ": " << *path << ": cannot be written\n";
        return false;
    }
    const bool whole = opened.handle->write(bytes.data(), bytes.size()) == bytes.size();
    // A short write is never committed and is reported as a full disk, the same as a commit that
    // ends with diskFull.
    const OpenStatus committed = whole ? opened.handle->commit() : OpenStatus::diskFull;
    if (committed == OpenStatus::diskFull) {
        context.err << kProgramName << ": " << *path << ": the disk is full\n";
        return false;
    }
    if (committed != OpenStatus::ok) {
        context.err << kProgramName << ": " << *path << ": cannot be written\n";
        return false;
    }
    return true;
}

}  // namespace plectra::zzt
