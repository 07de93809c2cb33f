// Line input (inputText and inputNumber) fed arbitrary keys, from an arbitrary cursor position.
// Byte 0 chooses text or number, with or without a prompt, byte 1 the row and byte 2 the column;
// the rest are keys, a 0 byte taking the next byte as a scan code. Line inputs follow one another
// until the keys run out. Each entry is also followed by a small model of the editing keys, and
// the value given must be the value of the model's entry.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/entry_value.h"
#include "console/keys.h"
#include "console/program_end.h"
#include "fuzz/fuzz_support.h"
#include "testing/scripted_terminal.h"

namespace {

using plectra::Key;
using plectra::fuzz::check;

constexpr std::size_t kMaxEntry = 255;

// The input cut into keys: a 0 byte and the byte after it make one extended key.
std::vector<Key> keysOf(std::string_view bytes) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0' && i + 1 < bytes.size()) {
            keys.push_back(plectra::keys::extended(static_cast<unsigned char>(bytes[++i])));
        } else {
            keys.push_back(plectra::keys::character(bytes[i]));
        }
    }
    return keys;
}

// What one line input should do with the keys from position next on.
struct Expected {
    enum class End { enter, breakKey, keysRanOut } end = End::keysRanOut;
    std::string entry;
};

// Line input's rules on the keys, kept apart from the console's code.
Expected model(const std::vector<Key>& keys, std::size_t& next) {
    Expected expected;
    while (next < keys.size()) {
        const Key& key = keys[next++];
        if (plectra::keys::isCharacter(key, plectra::keys::kBreak)) {
            expected.end = Expected::End::breakKey;
            return expected;
        }
        const bool left = plectra::keys::isExtended(key, plectra::keys::kLeft);
        if (plectra::keys::isCharacter(key, plectra::keys::kEnter)) {
            expected.end = Expected::End::enter;
            return expected;
        }
        if (plectra::keys::isCharacter(key, plectra::keys::kBackspace) || left) {
            if (!expected.entry.empty()) expected.entry.pop_back();
        } else if (plectra::keys::isCharacter(key, plectra::keys::kEscape)) {
            expected.entry.clear();
        } else if (expected.entry.size() < kMaxEntry) {
            expected.entry.push_back(key.size() == 1 ? key[0] : '\0');
        }
    }
    return expected;
}

// Fails when the cursor stands off the screen.
void checkCursor(const plectra::Console& console) {
    const plectra::Screen& screen = console.screen();
    check(screen.cursorRow >= 1 && screen.cursorRow <= plectra::kRows, "cursor row off screen");
    check(screen.cursorColumn >= 1 && screen.cursorColumn <= plectra::kColumns,
          "cursor column off screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const bool numeric = (data[0] & 1) != 0;
    const bool withPrompt = (data[0] & 2) != 0;
    const int row = 1 + data[1] % plectra::kRows;
    const int column = 1 + data[2] % plectra::kColumns;
    const std::vector<Key> keys = keysOf(plectra::fuzz::bytesOf(data + 3, size - 3));

    plectra::testing::ScriptedTerminal terminal;
    for (const Key& key : keys) terminal.press(key);
    plectra::Console console(terminal);
    console.clearScreen();
    console.moveCursor(row, column);

    std::size_t next = 0;
    while (next < keys.size()) {
        const Expected expected = model(keys, next);
        try {
            const std::optional<std::string_view> prompt =
                withPrompt ? std::optional<std::string_view>("filename :") : std::nullopt;
            if (numeric) {
                const float value = console.inputNumber(prompt);
                check(!std::isnan(value), "a numeric entry gave NaN");
                check(std::bit_cast<std::uint32_t>(value) ==
                          std::bit_cast<std::uint32_t>(plectra::numericValue(expected.entry)),
                      "the numeric value is not that of the entry typed");
            } else {
                const std::string value = console.inputText(prompt);
                check(value.size() <= kMaxEntry, "a text value longer than an entry can be");
                check(value == plectra::textValue(expected.entry),
                      "the text value is not that of the entry typed");
            }
            check(expected.end == Expected::End::enter, "line input ended without Enter");
            check(console.screen().cursorColumn == 1, "line input did not end the line");
        } catch (const plectra::ProgramEnd& end) {
            check(expected.end == Expected::End::breakKey, "line input ended the program");
            check(end.exitStatus == plectra::kExitBreak, "the break key gave another status");
            checkCursor(console);
            return 0;
        } catch (const plectra::testing::ScriptExhausted&) {
            check(expected.end == Expected::End::keysRanOut, "line input waited past its Enter");
            checkCursor(console);
            return 0;
        }
        checkCursor(console);
        check(terminal.keysLeft() == keys.size() - next, "line input took other keys than typed");
    }
    return 0;
}
