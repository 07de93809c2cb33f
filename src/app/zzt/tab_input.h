// The input of import: a tab file or standard input, read whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/zzt/command_line.h"

namespace plectra::zzt {

// Larger inputs are not read; no tab comes near them.
inline constexpr std::size_t kMaxTabBytes = 16u << 20;

struct TabBytes {
    std::string bytes;
    std::string error;  // empty when read; else why not, for a message
};

// Reads the whole input: the file of the operand, or standard input for "-".
TabBytes readTabBytes(const std::string& operand, CommandContext& context);

// The first byte that shows the input is no text: a control character other than TAB, CR, LF,
// form feed and the Ctrl-Z that may end a DOS text file.
std::optional<std::size_t> firstBinaryByte(std::string_view bytes);

}  // namespace plectra::zzt
