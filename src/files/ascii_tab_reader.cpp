// ASCII tab read system by system: the string lines, their frets column by column, and the
// problems of a line that cannot be read.
#include "files/ascii_tab_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "files/ascii_tab_line.h"
#include "files/tab_tuning_line.h"
#include "tune/tab_tuning.h"

namespace plectra {

namespace {

constexpr std::size_t kSystemLines = kTabStrings;
constexpr std::size_t kLongestFret = 2;

// One fret in a system: its line, value, the body columns it covers, where it stands.
struct Fret {
    int line = 0;
    int value = 0;
    std::size_t start = 0;
    std::size_t end = 0;
};

// What the reader knows while it goes through the input.
struct ReadState {
    TabReading reading;
    Tuning tuningInForce = standardTuning();
    bool tuningLineSeen = false;
    std::vector<StringLine> group;  // the string lines in a row so far
};

// Notes a problem of an input line.
void addProblem(ReadState& state, int inputLine, std::string message) {
    state.reading.problems.push_back(TabProblem{inputLine, std::move(message)});
}

// The tuning of a system: the labels where they name another tuning than standard, otherwise
// the tuning line in force; lines without a label take the tuning in force.
Tuning systemTuning(const ReadState& state, const std::vector<StringLine>& lines) {
    const Tuning standard = standardTuning();
    bool labelsAreStandard = true;
    for (std::size_t index = 0; index < kSystemLines; ++index) {
        const std::optional<int> label = lines[index].labelPitchClass;
        if (label && *label != standard.openPitches[index] % 12) labelsAreStandard = false;
    }
    Tuning tuning = state.tuningInForce;
    if (labelsAreStandard && state.tuningLineSeen) return tuning;
    for (std::size_t index = 0; index < kSystemLines; ++index) {
        if (const std::optional<int> label = lines[index].labelPitchClass) {
            tuning.openPitches[index] = openPitchNear(static_cast<int>(index) + 1, *label);
        }
    }
    return tuning;
}

// The frets of one string line; a run of digits that is no fret is reported and left out.
void collectFrets(ReadState& state, const StringLine& line, int lineNumber,
                  std::vector<Fret>& frets) {
    const std::string& body = line.body;
    std::size_t at = 0;
    while (at < body.size()) {
        if (body[at] < '0' || body[at] > '9') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < body.size() && body[end] >= '0' && body[end] <= '9') ++end;
        const bool ghost =
            (at > 0 && body[at - 1] == '(') || (end < body.size() && body[end] == ')');
        const std::string_view digits = std::string_view(body).substr(at, end - at);
        const int column = line.bodyColumn + static_cast<int>(at);
        if (ghost) {
            // A ghost note is barely heard; it is no note of the tune.
        } else if (digits.size() > kLongestFret ||
                   std::stoi(std::string(digits)) > kHighestTabFret) {
            addProblem(state, line.inputLine,
                       "line " + std::to_string(line.inputLine) + ", column " +
                           std::to_string(column) + ": fret " + std::string(digits) +
                           " is above 24, left out");
        } else {
            frets.push_back(Fret{lineNumber, std::stoi(std::string(digits)), at, end});
        }
        at = end;
    }
}

// For each body column, how many columns before it hold a bar line on any line of the system.
std::vector<int> barsBefore(const std::vector<StringLine>& lines) {
    std::size_t width = 0;
    for (const StringLine& line : lines) width = std::max(width, line.body.size());
    std::vector<char> isBar(width, 0);
    for (const StringLine& line : lines) {
        for (std::size_t column = 0; column < line.body.size(); ++column) {
            if (line.body[column] == '|') isBar[column] = 1;
        }
    }
    std::vector<int> before(width + 1, 0);
    for (std::size_t column = 0; column < width; ++column) {
        before[column + 1] = before[column] + isBar[column];
    }
    return before;
}

// One system of six lines: its frets, grouped into moments where their columns overlap.
void readSystem(ReadState& state, const std::vector<StringLine>& lines) {
    const Tuning tuning = systemTuning(state, lines);
    std::vector<Fret> frets;
    for (std::size_t index = 0; index < kSystemLines; ++index) {
        collectFrets(state, lines[index], static_cast<int>(index) + 1, frets);
    }
    std::stable_sort(frets.begin(), frets.end(),
                     [](const Fret& a, const Fret& b) { return a.start < b.start; });
    const std::vector<int> bars = barsBefore(lines);

    std::vector<TabMoment>& moments = state.reading.moments;
    const std::size_t firstMoment = moments.size();
    std::vector<std::size_t> starts;
    std::size_t momentEnd = 0;
    for (const Fret& fret : frets) {
        const bool joins =
            moments.size() > firstMoment && fret.start < momentEnd &&
            std::none_of(moments.back().notes.begin(), moments.back().notes.end(),
                         [&](const TabNote& note) { return note.line == fret.line; });
        if (!joins) {
            moments.emplace_back();
            starts.push_back(fret.start);
        }
        const StringLine& line = lines[static_cast<std::size_t>(fret.line - 1)];
        moments.back().notes.push_back(TabNote{
            fret.line, fret.value, pitchAtFret(tuning, fret.line, fret.value), line.inputLine});
        momentEnd = joins ? std::max(momentEnd, fret.end) : fret.end;
    }
    // The spacing to the next moment, without the columns of bar lines between them.
    for (std::size_t index = 0; index + 1 < starts.size(); ++index) {
        const std::size_t from = starts[index];
        const std::size_t to = starts[index + 1];
        moments[firstMoment + index].columnsToNext =
            static_cast<int>(to - from) - (bars[to] - bars[from + 1]);
    }
    ++state.reading.systems;
}

// How far a line's body length is from the middle length of the group's lines.
std::size_t lengthDistance(const StringLine& line, std::size_t middle) {
    const std::size_t length = line.body.size();
    return length > middle ? length - middle : middle - length;
}

// The string lines in a row, ended by a line of text or the end of the input. When they are
// no whole number of systems but at least one, lines without a fret at either end (a ruler of
// dashes, a line of text that looks like one) are left out, the one least like the others
// first.
void endGroup(ReadState& state) {
    std::vector<StringLine>& group = state.group;
    std::size_t first = 0;
    std::size_t last = group.size();
    if (group.size() % kSystemLines != 0 && group.size() > kSystemLines) {
        std::vector<std::size_t> lengths;
        for (const StringLine& line : group) lengths.push_back(line.body.size());
        std::nth_element(lengths.begin(), lengths.begin() + static_cast<long>(lengths.size() / 2),
                         lengths.end());
        const std::size_t middle = lengths[lengths.size() / 2];
        while ((last - first) % kSystemLines != 0) {
            const bool topGoes = !holdsDigit(group[first].body);
            const bool bottomGoes = !holdsDigit(group[last - 1].body);
            if (topGoes && bottomGoes) {
                if (lengthDistance(group[first], middle) >=
                    lengthDistance(group[last - 1], middle)) {
                    ++first;
                } else {
                    --last;
                }
            } else if (topGoes) {
                ++first;
            } else if (bottomGoes) {
                --last;
            } else {
                break;
            }
        }
    }
    if ((last - first) % kSystemLines != 0) {
        const std::size_t count = group.size();
        const bool anyFret = std::any_of(group.begin(), group.end(), [](const StringLine& line) {
            return holdsDigit(line.body);
        });
        const bool anyLabel = std::any_of(group.begin(), group.end(), [](const StringLine& line) {
            return line.labelPitchClass.has_value();
        });
        if (anyFret || anyLabel) {
            addProblem(state, group.front().inputLine,
                       "line " + std::to_string(group.front().inputLine) + ": " +
                           std::to_string(count) + " string line" + (count == 1 ? "" : "s") +
                           " in a row where a system has six, left out");
        }
    } else {
        for (std::size_t start = first; start < last; start += kSystemLines) {
            readSystem(state, std::vector<StringLine>(
                                  group.begin() + static_cast<long>(start),
                                  group.begin() + static_cast<long>(start + kSystemLines)));
        }
    }
    group.clear();
}

// Takes one input line: a string line joins the system being read; any other line ends it
// and may set the tuning.
void readLine(ReadState& state, std::string_view rawLine, int inputLine) {
    const std::string line = expandTabs(rawLine);
    if (std::optional<StringLine> stringLine = readStringLine(line, inputLine)) {
        state.group.push_back(std::move(*stringLine));
        return;
    }
    endGroup(state);
    if (const std::optional<TuningLine> tuningLine = readTuningLine(line)) {
        if (tuningLine->tuning) {
            state.tuningInForce = *tuningLine->tuning;
            state.tuningLineSeen = true;
        } else {
            addProblem(state, inputLine,
                       "line " + std::to_string(inputLine) +
                           ": a tuning the reader does not know, the tuning before it kept");
        }
    }
}

}  // namespace

TabReading readAsciiTab(std::string_view text) {
    ReadState state;
    int inputLine = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        readLine(state, text.substr(start, end - start), ++inputLine);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
    endGroup(state);
    state.reading.inputLines = inputLine;
    return std::move(state.reading);
}

}  // namespace plectra
