// The command line of plectra: --help, --version and the usage error, decided from the
// arguments alone and printed with stdio, before any terminal set-up.
#include "app/plectra_options.h"

#include <cstdio>

namespace plectra {

namespace {

constexpr char kProgramName[] = "plectra";

// Writes the whole text to the stream and flushes it; false when the stream refused it.
bool writeAll(std::FILE* stream, const std::string& text) {
    if (text.empty()) return true;
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written;
}

}  // namespace

std::string usageText() {
    return std::string("Usage: ") + kProgramName +
           " [--help | --version]\n"
           "Turns a guitar tab into the music of a ZZT #PLAY statement. Without arguments it\n"
           "starts the full-screen program, which needs a terminal of at least 80 x 24.\n"
           "\n"
           "  --help     show this help and exit\n"
           "  --version  show the version number and exit\n"
           "\n"
           "The keys and files are described in the manual page: man plectra\n";
}

std::string shownArgument(const std::string& argument) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0f];
        }
    }
    return shown;
}

CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments) {
    CommandLineAnswer answer;
    if (arguments.empty()) {
        answer.runProgram = true;
        return answer;
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        answer.standardOutput = usageText();
        return answer;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        answer.standardOutput = std::string(kProgramName) + " " + PLECTRA_VERSION + "\n";
        return answer;
    }
    // The first argument that is not understood where it stands: an option other than the two,
    // an operand, or anything after --help or --version.
    const bool known = arguments[0] == "--help" || arguments[0] == "--version";
    const std::string& wrong = known ? arguments[1] : arguments[0];
    const bool option = !known && wrong.size() > 1 && wrong[0] == '-';
    answer.standardError = std::string(kProgramName) +
                           (option ? ": unknown option '" : ": unexpected argument '") +
                           shownArgument(wrong) + "'\n" + usageText();
    answer.exitStatus = kExitUsage;
    return answer;
}

std::optional<int> handleCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const CommandLineAnswer answer = answerCommandLine(arguments);
    if (answer.runProgram) return std::nullopt;
    const bool written = writeAll(out, answer.standardOutput);
    writeAll(err, answer.standardError);
    if (!written) {
        std::fprintf(err, "%s: cannot write to standard output\n", kProgramName);
        return kExitOutputFailed;
    }
    return answer.exitStatus;
}

}  // namespace plectra
