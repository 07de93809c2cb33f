// What the export tests share: a scenario with a tune just after New, notes put in through
// the editor's keys, and the bytes of the lines an export file holds.
#pragma once

#include <string>
#include <vector>

#include "console/program_end.h"
#include "testing/scenario.h"
#include "tune/tune_commands.h"

namespace plectra::testing {

const std::string kLine = "\xC4";

// The text with every "-" turned into the tab's string character.
inline std::string tabText(const std::string& dashes) {
    std::string text = dashes;
    for (char& c : text) {
        if (c == '-') c = '\xC4';
    }
    return text;
}

// The file bytes of the lines, each ended by CR LF.
inline std::string fileLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// How many CR LF line ends the bytes hold.
inline std::size_t lineCount(const std::string& bytes) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
         at = bytes.find("\r\n", at + 2)) {
        ++count;
    }
    return count;
}

class ExportTest : public ::testing::Test {
  protected:
    ExportTest() {
        resetTune();
        s.terminal.recordScreens(true);
    }

    // The tune as New leaves it, made by New itself.
    void resetTune() { newTune(s.tune, s.console); }

    // Puts a note in with the editor's own keys: the line's letter, X and the fret. The 30th
    // note is followed by a key for each of the two limit messages.
    void addNote(int line, int fret) {
        const bool lastColumn = s.tune.nextColumn == static_cast<float>(kTabColumns);
        runKeys(std::string(1, static_cast<char>('a' + line - 1)) + "x" + std::to_string(fret) +
                "\r" + (lastColumn ? "  " : ""));
    }

    // Runs the command loop on the keys until it waits for more; every key must be used.
    void runKeys(const std::string& typed) {
        s.terminal.type(typed);
        ASSERT_EQ(s.runEditor(), RunEnd::scriptRanOut);
        ASSERT_EQ(s.terminal.keysLeft(), 0u);
    }

    // Runs the keys, which must end the program through the fatal error report; gives the
    // report's line.
    std::string runToFatalError(const std::string& typed) {
        s.terminal.type(typed);
        if (s.runEditor() != RunEnd::programEnded) return "(the program did not end)";
        if (s.exitStatus() != kExitFatalError)
            return "(exit status " + std::to_string(s.exitStatus()) + ")";
        for (int row = 25; row >= 1; --row) {
            if (s.row(row).rfind("Error ", 0) == 0) return s.row(row);
        }
        return "(no report)";
    }

    // How many times the question "Add to old file(y/n)" was put: a key awaited with the
    // prompt in the box at row 11 from column 31 and the cursor right after it.
    int timesAskedToAdd() const {
        int asked = 0;
        for (const Screen& screen : s.terminal.shownAtWait()) {
            if (rowText(screen, 11).substr(30, 22) == "Add to old file(y/n)? " &&
                screen.cursorRow == 11 && screen.cursorColumn == 53) {
                ++asked;
            }
        }
        return asked;
    }

    Scenario s;
};

}  // namespace plectra::testing
