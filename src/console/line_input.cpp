// Line input: the prompt and "? ", then an entry typed, echoed and edited (Backspace and Left
// take one character back, Esc the whole entry) until Enter; the entry's value comes from
// entry_value.cpp.
#include "console/console.h"
#include "console/entry_value.h"
#include "console/keys.h"

namespace plectra {

namespace {
// The longest entry; further keys are not taken into it (nor echoed).
constexpr std::size_t kMaxEntry = 255;
}  // namespace

// Takes the cursor one cell back over the last echoed character and blanks that cell.
void Console::eraseLastEchoed() {
    if (pendingWrap_) {
        // The last character filled column 80 of the bottom row; the cursor is logically past it.
        pendingWrap_ = false;
        screen_.cursorColumn = kColumns;
    } else if (screen_.cursorColumn > 1) {
        --screen_.cursorColumn;
    } else if (screen_.cursorRow > 1) {
        --screen_.cursorRow;
        screen_.cursorColumn = kColumns;
    } else {
        return;
    }
    screen_.at(screen_.cursorRow, screen_.cursorColumn) = Cell{' ', colours_};
}

// Echoes the prompt and "? ", then takes keys into the entry until Enter and ends the line.
std::string Console::readEntry(std::optional<std::string_view> prompt) {
    if (prompt) {
        for (char c : *prompt) writeCharacter(static_cast<unsigned char>(c));
    }
    writeCharacter('?');
    writeCharacter(' ');
    std::string entry;
    for (;;) {
        const Key key = waitKey();
        if (key.empty()) continue;
        if (keys::isCharacter(key, keys::kEnter)) break;
        if (keys::isCharacter(key, keys::kBackspace) || keys::isExtended(key, keys::kLeft)) {
            if (!entry.empty()) {
                entry.pop_back();
                eraseLastEchoed();
            }
        } else if (keys::isCharacter(key, keys::kEscape)) {
            while (!entry.empty()) {
                entry.pop_back();
                eraseLastEchoed();
            }
        } else if (entry.size() < kMaxEntry) {
            const char c = key.size() == 1 ? key[0] : '\0';
            entry.push_back(c);
            writeCharacter(static_cast<unsigned char>(c));
        }
    }
    endLine();
    return entry;
}

// The text value of one line input.
std::string Console::inputText(std::optional<std::string_view> prompt) {
    return textValue(readEntry(prompt));
}

// The numeric value of one line input.
float Console::inputNumber(std::optional<std::string_view> prompt) {
    return numericValue(readEntry(prompt));
}

}  // namespace plectra
