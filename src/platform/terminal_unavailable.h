// The error of a terminal the program cannot run on.
#pragma once

#include <stdexcept>

namespace plectra {

// The program cannot run on this terminal; the text names what is missing, in a form that
// completes "plectra: ".
struct TerminalUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace plectra
