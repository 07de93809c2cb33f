// The tune's tab written as ordinary ASCII tab, one column of text for each column of the tune.
#include "files/ascii_tab_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace plectra {

namespace {

constexpr std::array<char, kTabLines> kLabels = {'e', 'B', 'G', 'D', 'A', 'E'};

// True for a cell that holds a fret of one or two digits.
bool isFretText(const std::string& cell) {
    return !cell.empty() && cell.size() <= 2 &&
           std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The columns that the tune shows (1 to nextColumn, as the editor draws them) and that hold a
// fret on some line.
std::vector<int> columnsWithFrets(const TuneState& tune) {
    std::vector<int> columns;
    const int shown = std::clamp(static_cast<int>(tune.nextColumn), 0, kMaxColumnIndex);
    for (int column = 1; column <= shown; ++column) {
        for (int line = 1; line <= kTabLines; ++line) {
            if (isFretText(tune.cellGrid(static_cast<float>(column), static_cast<float>(line)))) {
                columns.push_back(column);
                break;
            }
        }
    }
    return columns;
}

}  // namespace

AsciiTab asciiTabOf(const TuneState& tune, std::string_view lineEnd) {
    const std::vector<int> columns = columnsWithFrets(tune);
    // Each column is as wide as its widest fret, so that its frets stand one above the other.
    std::vector<std::size_t> widths;
    for (int column : columns) {
        std::size_t width = 1;
        for (int line = 1; line <= kTabLines; ++line) {
            const std::string& cell =
                tune.cellGrid(static_cast<float>(column), static_cast<float>(line));
            if (isFretText(cell)) width = std::max(width, cell.size());
        }
        widths.push_back(width);
    }
    AsciiTab tab;
    tab.columns = static_cast<int>(columns.size());
    for (int line = 1; line <= kTabLines; ++line) {
        tab.text += kLabels[static_cast<std::size_t>(line - 1)];
        tab.text += "|-";
        for (std::size_t index = 0; index < columns.size(); ++index) {
            const std::string& cell =
                tune.cellGrid(static_cast<float>(columns[index]), static_cast<float>(line));
            const std::string shown = isFretText(cell) ? cell : std::string();
            tab.text += shown + std::string(widths[index] - shown.size(), '-') + "-";
        }
        tab.text += "|";
        tab.text += lineEnd;
    }
    return tab;
}

int notesInCodeText(std::string_view codeText) {
    return static_cast<int>(std::count_if(codeText.begin(), codeText.end(), [](char c) {
        return (c >= 'a' && c <= 'g') || (c >= 'A' && c <= 'G');
    }));
}

}  // namespace plectra
