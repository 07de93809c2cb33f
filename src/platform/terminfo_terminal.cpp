// The terminal adapter: the terminfo entry, the modes and signals, the output and the input,
// put together; and how often frames are sent and keys waited for.
#include "platform/terminfo_terminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <string>

#include "platform/cell_style.h"
#include "platform/terminal_input.h"
#include "platform/terminal_modes.h"
#include "platform/terminal_output.h"
#include "platform/terminal_signals.h"
#include "platform/terminfo_entry.h"
#include "platform/write_all.h"

namespace plectra {

namespace {

using Clock = std::chrono::steady_clock;

// While the program is busy, the screen is shown at most once per frame interval.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// How long an Esc waits for the rest of an escape sequence.
constexpr int kEscapeDelayMs = 25;
// A blocked key wait looks at the signals at least this often.
constexpr int kWaitSliceMs = 50;
// After this many polls in a row that found no key, each with the screen unchanged since the
// frame last shown, a poll waits up to kIdlePollMs for input instead of returning at once, so
// that a program polling for a key does not keep a processor busy. A key that arrives ends the
// wait at once.
constexpr int kBusyPolls = 100;
constexpr int kIdlePollMs = 1;

// True when the character type in force is UTF-8.
bool codesetIsUtf8() {
    std::string codeset = nl_langinfo(CODESET);
    std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return codeset == "utf-8" || codeset == "utf8";
}

// Characters beyond ASCII are sent as UTF-8 under a UTF-8 character type: the user's locale when
// it is one, else a UTF-8 locale the system has. Only LC_CTYPE changes, so that the program's
// number formatting never depends on the locale.
bool chooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (codesetIsUtf8()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr && codesetIsUtf8()) return true;
    }
    std::setlocale(LC_CTYPE, "");
    return false;
}

// Checked before anything is written: both ends must be a terminal.
void requireTerminals() {
    if (::isatty(STDIN_FILENO) == 0) throw TerminalUnavailable("standard input is not a terminal");
    if (::isatty(STDOUT_FILENO) == 0) {
        throw TerminalUnavailable("standard output is not a terminal");
    }
}

}  // namespace

struct TerminfoTerminal::Parts {
    bool utf8;
    TerminalEntry entry;
    TerminalModes modes;
    TerminalOutput output;
    TerminalInput input;
    TerminalSignals signals;

    Parts(bool utf8Output, TerminalEntry terminalEntry)
        : utf8(utf8Output),
          entry(std::move(terminalEntry)),
          modes(STDIN_FILENO, STDOUT_FILENO, entry.modes),
          output(STDOUT_FILENO, entry, utf8),
          input(STDIN_FILENO, entry.keys, utf8) {}
};

TerminfoTerminal::TerminfoTerminal() {
    requireTerminals();
    const bool utf8 = chooseUtf8Locale();
    parts_ = std::make_unique<Parts>(utf8, readTerminalEntry(STDOUT_FILENO));
    parts_->modes.enter();
}

TerminfoTerminal::~TerminfoTerminal() {
    parts_->modes.leave();
}

void TerminfoTerminal::takeSignals(const Screen& screen) {
    endOnPendingSignal();
    bool redraw = false;
    if (takeContinued()) {
        parts_->output.repaint();
        redraw = true;
    }
    if (takeResize()) {
        parts_->output.resize();
        redraw = true;
    }
    if (redraw) {
        parts_->output.show(screen);
        lastFrame_ = Clock::now();
    }
}

Key TerminfoTerminal::readKey(const Screen& screen, bool wait) {
    TerminalInput& input = parts_->input;
    for (;;) {
        takeSignals(screen);
        if (auto key = input.take()) {
            emptyPolls_ = 0;
            return *key;
        }
        if (input.pending()) {
            // Nothing followed the Esc at once.
            if (!input.read(kEscapeDelayMs)) input.idle();
            continue;
        }
        if (!wait) {
            if (input.read(0)) continue;
            // Only a program that keeps polling with nothing new to show is idle.
            emptyPolls_ = parts_->output.shows(screen) ? emptyPolls_ + 1 : 0;
            if (emptyPolls_ > kBusyPolls && input.read(kIdlePollMs)) continue;
            takeSignals(screen);
            return {};
        }
        input.read(kWaitSliceMs);
    }
}

Key TerminfoTerminal::pollKey(const Screen& screen) {
    if (Clock::now() - lastFrame_ >= kFrameInterval) present(screen);
    return readKey(screen, false);
}

Key TerminfoTerminal::waitKey(const Screen& screen) {
    present(screen);
    emptyPolls_ = 0;
    return readKey(screen, true);
}

void TerminfoTerminal::present(const Screen& screen) {
    takeSignals(screen);
    parts_->output.show(screen);
    lastFrame_ = Clock::now();
}

void TerminfoTerminal::endIfSignalled() {
    endOnPendingSignal();
}

void TerminfoTerminal::finish(const Screen& screen) {
    parts_->modes.leave();
    const std::string text = lastScreenText(screen, parts_->entry.colourMode, parts_->utf8);
    writeAll(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace plectra
