// The command line of plectra: --help and --version answer and end before the terminal is
// touched; no arguments start the full-screen program; anything else is a usage error.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace plectra {

// Exit status of a command line that is not understood.
inline constexpr int kExitUsage = 2;
// Exit status when --help or --version cannot write their answer.
inline constexpr int kExitOutputFailed = 1;

// What a command line asks for.
struct CommandLineAnswer {
    bool runProgram = false;  // no arguments: start the full-screen program
    std::string standardOutput;
    std::string standardError;
    int exitStatus = 0;  // when the program is not run
};

// The usage text that --help prints and a usage error repeats.
std::string usageText();

// The answer to the arguments that follow the program's name.
CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments);

// The argument as it is shown in an error line: printable ASCII as it is, every other byte
// (controls, line breaks, bytes above 126) as \xNN, so the message stays one harmless line.
std::string shownArgument(const std::string& argument);

// Answers main's command line. Returns the exit status when the program must end now (after
// printing the answer to the streams), or nothing when the full-screen program is to run.
std::optional<int> handleCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err);

}  // namespace plectra
