// Reading the terminal: poll for what is waiting, read it, and tell a terminal that has gone.
#include "platform/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/program_end.h"

namespace plectra {

namespace {

// The terminal has gone: the program ends as after SIGHUP.
[[noreturn]] void endAsHangUp() {
    throw ProgramEnd{128 + SIGHUP};
}

}  // namespace

TerminalInput::TerminalInput(int descriptor, const std::vector<KeyBinding>& bindings, bool utf8)
    : descriptor_(descriptor), translator_(bindings, utf8) {}

bool TerminalInput::read(int milliseconds) {
    struct pollfd watched {};
    watched.fd = descriptor_;
    watched.events = POLLIN;
    const int ready = ::poll(&watched, 1, milliseconds);
    if (ready < 0) {
        if (errno == EINTR || errno == EAGAIN) return false;
        endAsHangUp();
    }
    if (ready == 0) return false;
    if ((watched.revents & POLLIN) == 0) endAsHangUp();  // POLLHUP, POLLERR or POLLNVAL alone
    unsigned char buffer[512];
    const ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (count <= 0) endAsHangUp();  // end of file, or EIO: the terminal has gone
    for (ssize_t i = 0; i < count; ++i) translator_.feed(buffer[i]);
    return true;
}

}  // namespace plectra
