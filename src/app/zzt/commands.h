// plectra-zzt's commands: one entry per subcommand in the dispatch table, and the program's
// top level (usage, --help, --version, the dispatch itself).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/zzt/command_line.h"

namespace plectra::zzt {

using CommandFunction = int (*)(const CommandLine& line, CommandContext& context);

struct CommandEntry {
    std::string_view name;
    std::string_view operands;  // as the usage shows them, "FILE..."
    std::string_view summary;
    std::vector<OptionDefinition> options;
    CommandFunction run = nullptr;
};

// Each command, in its own file.
int runCheck(const CommandLine& line, CommandContext& context);
int runSplit(const CommandLine& line, CommandContext& context);
int runZzm(const CommandLine& line, CommandContext& context);
int runWav(const CommandLine& line, CommandContext& context);
int runPlay(const CommandLine& line, CommandContext& context);
int runImport(const CommandLine& line, CommandContext& context);
int runTab(const CommandLine& line, CommandContext& context);

// The dispatch table, in the order the usage lists the commands.
std::vector<CommandEntry> zztCommands();

// The usage text: every command with its options.
std::string usageText();

// Runs the program on its arguments (without the program name); gives the exit status.
int runPlectraZzt(const std::vector<std::string>& args, CommandContext& context);

}  // namespace plectra::zzt
