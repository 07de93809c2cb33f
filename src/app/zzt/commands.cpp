// The dispatch table and the program's top level.
#include "app/zzt/commands.h"

#include "app/zzt/sound_commands.h"
#include "app/zzt/tab_options.h"

namespace plectra::zzt {

namespace {

// Takes the first argument as the command, looks it up in the table from zztCommands, parses the
// remaining arguments against that entry's options and calls the entry's function, whose result
// becomes the exit status. usageText is generated from the same table, so a new entry appears in
// the help and can be dispatched with no other change here. A command line that is refused ends in
// one place, which prints the reason and the usage on standard error.
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";

}  // namespace

// Each option list serves twice: the usage prints it in this order, and runPlectraZzt hands it to
// the parser. An option that a command's function reads therefore has to be listed in its entry.
std::vector<CommandEntry> zztCommands() {
    return {
        {"check",
         "FILE...",
         "report each #PLAY line against ZZT's limits",
         {kTextOption, kJsonOption},
         runCheck},
        {"split",
         "FILE",
         "the music as #PLAY lines that fit, as a code export",
         {kTextOption, kWidthOption, kLengthOption, kOutputOption, kNoEndLineOption},
         runSplit},
        {"zzm",
         "FILE",
         "the music split into a ZZM music file",
         {kTextOption, kTitleOption, kWidthOption, kLengthOption, kOutputOption},
         runZzm},
        {"wav",
         "FILE",
         "the music as ZZT sounds it on the PC speaker, as a WAV file",
         {kTextOption, kLengthOption, kRateOption, kSeedOption, kOutputOption},
         runWav},
        {"play",
         "FILE",
         "the music as ZZT sounds it, through the sound device",
         {kTextOption, kLengthOption, kRateOption, kSeedOption, kDeviceOption},
         runPlay},
        {"import",
         "TAB",
         "ordinary ASCII guitar tab to ZZT music, split as split does it",
         {kOutputOption, kZzmOption, kTitleOption, kTuneOption, kChordsOption, kSpacingOption,
          kLengthOption, kWidthOption, kNoEndLineOption},
         runImport},
        {"tab",
         "NAME.TUN",
         "a tune file's tab as ordinary ASCII tab",
         {kOutputOption, kCrlfOption},
         runTab},
    };
}

std::string usageText() {
    std::string text = std::string("Usage: ") + kProgramName + " COMMAND [OPTION...] FILE...\n" +
                       "       " + kProgramName + " --help | --version\n\n" +
                       "FILE is a code export (.TXT), a tune file (.TUN) or - for standard "
                       "input;\n--text MUSIC gives the music of one #PLAY line instead.\n\n" +
                       "Commands:\n";
    for (const CommandEntry& entry : zztCommands()) {
        text += "  " + std::string(entry.name) + " [OPTION...] " + std::string(entry.operands) +
                "\n      " + std::string(entry.summary) + "\n";
        for (const OptionDefinition& option : entry.options) {
            std::string spelled = std::string(option.name);
            if (!option.valueName.empty()) spelled += " " + std::string(option.valueName);
            // Pads the option to 22 characters so that the help texts line up: "--rate HZ" has 9
            // and gets 13 spaces. At 22 or more it gets a single space, since the unsigned
            // subtraction would wrap to a huge count.
            text += "      " + spelled +
                    std::string(spelled.size() < 22 ? 22 - spelled.size() : 1, ' ') +
                    std::string(option.help) + "\n";
        }
    }
    text +=
        "\nExit status: 0 done (check: everything fits), 1 something does not fit or could "
        "not be done,\n2 a command line or an input not understood.\n";
    return text;
}

int runPlectraZzt(const std::vector<std::string>& args, CommandContext& context) {
    const auto usageError = [&context](const std::string& message) {
        context.err << kProgramName << ": " << message << "\n" << usageText();
        return kExitBadInput;
    };
    if (args.empty()) return usageError("no command given");
    if (args.front() == kHelp) {
        context.out << usageText();
        return kExitOk;
    }
    if (args.front() == kVersion) {
        context.out << kProgramName << " " << PLECTRA_VERSION << "\n";
        return kExitOk;
    }
    // Kept in a local because entry points into it and is used until the command has run.
    const std::vector<CommandEntry> commands = zztCommands();
    const CommandEntry* entry = findNamed(commands, args.front());
    if (entry == nullptr) return usageError("unknown command \"" + args.front() + "\"");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Looks for --help before anything is parsed, so a request for help gets the usage and status
    // 0 even when other arguments are wrong.
    for (const std::string& arg : rest) {
        if (arg == kHelp) {
            context.out << usageText();
            return kExitOk;
        }
        // After "--" a "--help" is no longer a request for the usage; it stays in rest for the
        // parser.
        if (arg == "--") break;
    }
    // The command runs inside the try as well, because commands throw UsageError from their own
    // checks, as runImport does for options that exclude each other. Other exceptions pass through
    // to the caller.
    try {
        const CommandLine line = parseCommandArguments(entry->name, rest, entry->options);
        return entry->run(line, context);
    } catch (const UsageError& error) {
        return usageError(error.message);
    }
}

}  // namespace plectra::zzt
