// Numbers as text and text as numbers: the form in which every number is shown and written,
// and the reading of a decimal number, shared by line input and file fields.
#pragma once

#include <string>
#include <string_view>

namespace plectra {

// The number-to-text rule: sign position, up to 7 significant digits, one trailing blank.
std::string numberToText(float number);

// Reads the number spelt by the leading part of text (sign, digits, point, E/D exponent), as
// single precision; gives 0 when none can be read.
float decimalValue(std::string_view text);

}  // namespace plectra
