// The termios modes and the mode sequences of both ways, kept in one record that signal
// handlers may use: fixed-size buffers, written with write() and set with tcsetattr() only.
#include "platform/terminal_modes.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "platform/write_all.h"

namespace plectra {

namespace {

constexpr std::size_t kMaxBytes = 256;

// Everything a handler needs, fixed when the terminal is taken. Only one terminal is taken at a
// time.
struct ModeRecord {
    int input = -1;
    int output = -1;
    struct termios shell {};
    struct termios program {};
    char enterBytes[kMaxBytes] = {};
    std::size_t enterLength = 0;
    char leaveBytes[kMaxBytes] = {};
    std::size_t leaveLength = 0;
};

ModeRecord gRecord;
volatile std::sig_atomic_t gTaken = 0;   // a terminal is taken
volatile std::sig_atomic_t gActive = 0;  // ... and in the program's modes
volatile std::sig_atomic_t gWanted = 0;  // ... which a continue after a stop takes again

// Copies the bytes into a fixed buffer (what does not fit is dropped).
void copyBytes(const std::string& bytes, char* to, std::size_t& length) {
    length = bytes.size() < kMaxBytes ? bytes.size() : kMaxBytes;
    std::memcpy(to, bytes.data(), length);
}

// Sets the terminal's modes at once; async-signal-safe.
void setModes(const struct termios& modes) noexcept {
    while (::tcsetattr(gRecord.input, TCSANOW, &modes) != 0 && errno == EINTR) {
    }
}

// The program's input modes: bytes as typed, one at a time, no echo, no signal or flow-control
// keys, CR not turned into LF. Output is left as the shell had it; frames never send a newline.
struct termios programModes(const struct termios& shell) {
    struct termios modes = shell;
    modes.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

}  // namespace

TerminalModes::TerminalModes(int inputDescriptor, int outputDescriptor, const ModeCodes& codes) {
    if (gTaken) throw std::logic_error("only one terminal can be taken at a time");
    struct termios shell {};
    if (::tcgetattr(inputDescriptor, &shell) != 0) {
        throw TerminalUnavailable("the modes of the terminal cannot be read");
    }
    gRecord.input = inputDescriptor;
    gRecord.output = outputDescriptor;
    gRecord.shell = shell;
    gRecord.program = programModes(shell);
    copyBytes(codes.enterAlternateScreen + codes.keypadOn + codes.cursorVisible, gRecord.enterBytes,
              gRecord.enterLength);
    copyBytes(
        codes.resetAttributes + codes.keypadOff + codes.cursorVisible + codes.leaveAlternateScreen,
        gRecord.leaveBytes, gRecord.leaveLength);
    gTaken = 1;
}

TerminalModes::~TerminalModes() {
    leave();
    gTaken = 0;
}

void TerminalModes::enter() {
    gWanted = 1;
    enterModesInHandler();
}

void TerminalModes::leave() noexcept {
    gWanted = 0;
    leaveModesInHandler();
}

bool TerminalModes::active() const {
    return gActive != 0;
}

void leaveModesInHandler() noexcept {
    if (!gTaken || !gActive) return;
    const int saved = errno;
    writeAll(gRecord.output, gRecord.leaveBytes, gRecord.leaveLength);
    setModes(gRecord.shell);
    gActive = 0;
    errno = saved;
}

bool modesActiveInHandler() noexcept {
    return gTaken != 0 && gActive != 0;
}

void enterModesInHandler() noexcept {
    if (!gTaken || !gWanted) return;
    const int saved = errno;
    setModes(gRecord.program);
    writeAll(gRecord.output, gRecord.enterBytes, gRecord.enterLength);
    gActive = 1;
    errno = saved;
}

}  // namespace plectra
