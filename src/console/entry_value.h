// The values of a line-input entry: what inputText and inputNumber give for the typed text.
#pragma once

#include <string>
#include <string_view>

namespace plectra {

// The text answer: after leading blanks, TABs and line feeds, a quoted text up to its closing
// quote, or the text up to the first comma.
std::string textValue(std::string_view entry);
// The numeric answer: after leading blanks, a "&" number (hexadecimal, octal or binary, 16
// bits) or a decimal number; 0 when none can be read.
float numericValue(std::string_view entry);

}  // namespace plectra
