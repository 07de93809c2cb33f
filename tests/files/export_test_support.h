// What the export tests share: a scenario with a tune just after New, and the bytes of the
// lines an export file holds.
#pragma once

#include <string>
#include <vector>

#include "console/program_end.h"
#include "testing/scenario.h"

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

    // The tune as New leaves it.
    void resetTune() {
        for (int column = 1; column <= 30; ++column) {
            for (int line = 1; line <= 6; ++line) {
                s.tune.cellGrid(static_cast<float>(column), static_cast<float>(line)) = "";
            }
        }
        s.tune.nextColumn = 1;
        s.tune.currentLine = 6;
        s.tune.codeText = "";
    }

    // Puts a fret into the next column as a note does, without the fret prompt.
    void addNote(int line, int fret) {
        const float column = s.tune.nextColumn;
        for (int l = 1; l <= 6; ++l) s.tune.cellGrid(column, static_cast<float>(l)) = kLine;
        s.tune.cellGrid(column, static_cast<float>(line)) = std::to_string(fret);
        if (s.tune.nextColumn < 30) s.tune.nextColumn += 1;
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
