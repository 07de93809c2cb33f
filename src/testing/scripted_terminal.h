// A terminal for tests: keys come from a script, the screen stays in memory.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "console/terminal.h"

namespace plectra::testing {

// Thrown when the program waits for a key after the script has run out: it ends a scenario.
struct ScriptExhausted {};

class ScriptedTerminal : public Terminal {
  public:
    // Queues each byte of text as a one-character key.
    void type(std::string_view text);
    // Queues one key (one character, or 0 and a scan code).
    void press(const Key& key);
    // How many polls give "" before each queued key is delivered by pollKey.
    void setIdlePolls(int polls) { idlePolls_ = idleLeft_ = polls; }

    // The next queued key (pollKey after the idle polls); waitKey throws ScriptExhausted
    // when none is left.
    Key pollKey(const Screen& screen) override;
    Key waitKey(const Screen& screen) override;
    void present(const Screen& screen) override;

    // How many keys are still queued, and how often the program polled and waited.
    std::size_t keysLeft() const { return keys_.size(); }
    int pollCount() const { return pollCount_; }
    int waitCount() const { return waitCount_; }
    // The screen as it stood each time the program waited for a key.
    const std::vector<Screen>& shownAtWait() const { return shownAtWait_; }
    void recordScreens(bool on) { recordScreens_ = on; }
    // The screens the program presented without waiting for a key.
    const std::vector<Screen>& presented() const { return presented_; }

  private:
    std::deque<Key> keys_;
    int idlePolls_ = 0;
    int idleLeft_ = 0;
    int pollCount_ = 0;
    int waitCount_ = 0;
    bool recordScreens_ = false;
    std::vector<Screen> shownAtWait_;
    std::vector<Screen> presented_;
};

// The text of one row (1-based) as bytes, trailing blanks kept.
std::string rowText(const Screen& screen, int row);
// The same row with trailing blanks removed.
std::string rowTrimmed(const Screen& screen, int row);
// Converts code page 437 bytes to UTF-8, for readable test failures.
std::string toUtf8(std::string_view cp437);

}  // namespace plectra::testing
