// The scripted keyboard, and the screen read back as rows of text.
#include "testing/scripted_terminal.h"

#include "console/cp437.h"

namespace plectra::testing {

void ScriptedTerminal::type(std::string_view text) {
    for (char c : text) keys_.push_back(Key(1, c));
}

void ScriptedTerminal::press(const Key& key) {
    keys_.push_back(key);
}

// An empty script gives an empty key here, where waitKey throws. After a key is handed over, the
// next idlePolls_ polls give none: with 2, a key arrives at every third poll.
Key ScriptedTerminal::pollKey(const Screen&) {
    ++pollCount_;
    if (keys_.empty()) return {};
    if (idleLeft_ > 0) {
        --idleLeft_;
        return {};
    }
    Key key = keys_.front();
    keys_.pop_front();
    idleLeft_ = idlePolls_;
    return key;
}

Key ScriptedTerminal::waitKey(const Screen& screen) {
    ++waitCount_;
    // The screen is kept before the script is checked, so the one shown when the keys ran out is
    // recorded too.
    if (recordScreens_) shownAtWait_.push_back(screen);
    // Ends a program that would wait forever; Scenario::guarded catches this and reports
    // scriptRanOut.
    if (keys_.empty()) throw ScriptExhausted{};
    Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void ScriptedTerminal::present(const Screen& screen) {
    presented_.push_back(screen);
}

std::string rowText(const Screen& screen, int row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
        text.push_back(static_cast<char>(screen.at(row, column).glyph));
    }
    return text;
}

std::string rowTrimmed(const Screen& screen, int row) {
    std::string text = rowText(screen, row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string toUtf8(std::string_view cp437) {
    std::string out;
    for (char c : cp437) out += cp437ToUtf8(static_cast<unsigned char>(c));
    return out;
}

}  // namespace plectra::testing
