// The signals that reach the program while it has the terminal. Handlers only note a signal,
// except where the terminal must not stay in the program's modes: a stop gives the shell its
// modes back and a continue takes them again (the screen is then repainted), and a crash puts
// them back before the signal's own action. Every signal that ends a program ends this one by
// unwinding, with status 128 + the signal; SIGPIPE is ignored, so a write to a terminal that
// has gone fails instead.
#pragma once

#include <csignal>
#include <vector>

namespace plectra {

// Installs the handlers while it lives; the previous ones come back at its end.
class TerminalSignals {
  public:
    TerminalSignals();
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

  private:
    std::vector<std::pair<int, struct sigaction>> previous_;
};

// The signals that end the program, and those that crash it.
const std::vector<int>& endingSignals();
const std::vector<int>& crashSignals();

// The ending signal that has arrived, or 0.
int pendingEndingSignal() noexcept;
// Ends the program (throws ProgramEnd{128 + n}) when an ending signal has arrived.
void endOnPendingSignal();
// True once after the terminal's size changed.
bool takeResize() noexcept;
// True once after the program was continued after a stop.
bool takeContinued() noexcept;

}  // namespace plectra
