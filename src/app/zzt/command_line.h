// plectra-zzt's command line: the subcommand, its options and operands, the errors and exit
// statuses that every command shares, and the input and output steps they all take.
#pragma once

#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "files/music_input.h"
#include "files/sound_output.h"

namespace plectra::zzt {

// Exit statuses.
inline constexpr int kExitOk = 0;        // done; everything fits
inline constexpr int kExitProblem = 1;   // something does not fit, or could not be done
inline constexpr int kExitBadInput = 2;  // a command line or an input not understood
inline constexpr char kProgramName[] = "plectra-zzt";

// What a command works with: the file system, the standard streams and, for wav and play, the
// sound system.
struct CommandContext {
    FileSystem& fileSystem;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    SoundSystem* sound = nullptr;
};

// One option a command takes: "--width" takes a value ("--width 30" or "--width=30"), "--json"
// does not.
struct OptionDefinition {
    std::string_view name;
    std::string_view valueName;  // empty for an option without a value
    std::string_view help;
};

// The entry of a table (commands, options) whose name is the one given, or null.
template <typename Entry>
const Entry* findNamed(const std::vector<Entry>& entries, std::string_view name) {
    for (const Entry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// The options that several commands share.
inline constexpr OptionDefinition kTextOption{"--text", "MUSIC",
                                              "the music text of one #PLAY line"};
inline constexpr OptionDefinition kOutputOption{"-o", "NAME", "write to the file NAME"};
inline constexpr OptionDefinition kWidthOption{"--width", "N",
                                               "at most N characters a line, #PLAY included "
                                               "(16 to 255, default 42)"};
inline constexpr OptionDefinition kLengthOption{"--length", "t|s|i|q|h|w",
                                                "a duration letter at the start of every line"};
inline constexpr OptionDefinition kNoEndLineOption{"--no-end-line", "",
                                                   "leave out the * end line of a code export"};
inline constexpr OptionDefinition kJsonOption{"--json", "", "a JSON report, for scripts"};
inline constexpr OptionDefinition kTitleOption{"--title", "TITLE", "the song's title"};

// A command line that is not understood: one line for standard error, then the usage.
struct UsageError {
    std::string message;
};

struct CommandLine {
    std::string command;
    std::map<std::string, std::string, std::less<>> options;  // by name; "" for no value
    std::vector<std::string> operands;                        // files, "-" for standard input

    bool has(std::string_view name) const { return options.find(name) != options.end(); }
    std::optional<std::string> value(std::string_view name) const;
};

// Cuts the arguments after the command into options (only those the command takes) and
// operands. Throws UsageError.
CommandLine parseCommandArguments(std::string_view command, const std::vector<std::string>& args,
                                  const std::vector<OptionDefinition>& accepted);

// The value of an option as a whole number within lowest..highest, or the fallback when it is
// not given. Throws UsageError.
int wholeNumberOption(const CommandLine& line, std::string_view name, int lowest, int highest,
                      int fallback);

// The duration letter of --length, lower-cased, or nothing. Throws UsageError.
std::optional<char> lengthOption(const CommandLine& line);

// The lines with the duration letter put at the start of each one's music.
std::vector<MusicLine> withLength(std::vector<MusicLine> lines, std::optional<char> letter);

// One input of a command, by the name it is reported under.
struct NamedInput {
    std::string name;
    MusicInput input;
};

// The inputs the command line names: the music of --text, or each operand ("-" standard input).
// Throws UsageError when there is none, or both --text and files.
std::vector<NamedInput> readInputs(const CommandLine& line, CommandContext& context);

// The only input of a command that takes one. Throws UsageError.
NamedInput readOneInput(const CommandLine& line, CommandContext& context);

// Says on standard error why an input was refused.
void reportBadInput(const NamedInput& input, CommandContext& context);

// Writes the bytes to the file of -o (exactly that path) or, without -o, to standard output.
// On a failure says so on standard error and gives false.
bool writeOutput(const CommandLine& line, CommandContext& context, std::string_view bytes);

}  // namespace plectra::zzt
