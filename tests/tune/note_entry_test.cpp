// Putting a note: the fret prompt and its checks, the tab cells, the octave prefix, the limit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "tune_test_support.h"

namespace plectra {
namespace {

using testing::rowText;
using tunetest::boxText;
using tunetest::boxTextInBoxColours;
using tunetest::kPlainColours;
using tunetest::TuneTest;

class NoteEntryTest : public TuneTest {};

TEST_F(NoteEntryTest, AcceptedEntriesGiveTheirFret) {
    struct Case {
        const char* entry;
        int fret;
        const char* text;
    };
    const Case cases[] = {
        {"20", 20, "20"}, {"3.0", 3, "3"}, {"abc", 0, "0"}, {"", 0, "0"},
        {"-0", 0, "0"},   {"0", 0, "0"},   {"7", 7, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        newTune(tune, console);
        terminal.recordScreens(true);
        const int waitsBefore = terminal.waitCount();
        enterNote(3, c.entry);
        // One wait per typed key and one for Enter: no message, no key wait.
        EXPECT_EQ(terminal.waitCount() - waitsBefore,
                  static_cast<int>(std::string(c.entry).size()) + 1);
        const Screen& prompt = terminal.shownAtWait().back();
        EXPECT_EQ(boxText(prompt, 9 + std::string(c.entry).size()),
                  std::string("number ? ") + c.entry);
        EXPECT_TRUE(boxTextInBoxColours(prompt, 9));
        terminal.recordScreens(false);

        EXPECT_EQ(fret(1, 3), static_cast<float>(c.fret));
        EXPECT_FALSE(std::signbit(fret(1, 3)));
        EXPECT_EQ(cell(1, 3), c.text);
        for (int line : {1, 2, 4, 5, 6}) EXPECT_EQ(cell(1, line), "\xC4") << "line " << line;
        EXPECT_EQ(tune.nextColumn, 2.0f);
        EXPECT_EQ(console.colours(), kPlainColours);
    }
}

TEST_F(NoteEntryTest, RefusedEntriesSayWhyWaitForAKeyAndAskAgain) {
    struct Case {
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {"21", "Limited to number 20."},     {"20.5", "Limited to number 20."},
        {"1E3", "Limited to number 20."},    {"3.5", "Be damned. try again."},
        {"-1", "Be damned. try again."},     {"-0.5", "Be damned. try again."},
        {"19.999", "Be damned. try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        newTune(tune, console);
        terminal.recordScreens(true);
        const std::size_t firstWait = terminal.shownAtWait().size();
        // The message's key wait takes "k"; had it not waited, "k5" would be read as 0.
        enterNote(3, c.entry, "k5\r");
        const std::string entry = c.entry;
        const std::string message = c.message;
        const Screen& shown = terminal.shownAtWait().at(firstWait + entry.size() + 1);
        EXPECT_EQ(boxText(shown, message.size()), message);
        EXPECT_TRUE(boxTextInBoxColours(shown, static_cast<int>(message.size())));
        EXPECT_EQ(rowText(shown, 11)[53], '\xBA');  // the box's right border stays
        // The next prompt is asked in a fresh box.
        const Screen& again = terminal.shownAtWait().at(firstWait + entry.size() + 2);
        EXPECT_EQ(boxText(again, 23), "number ? " + std::string(14, ' '));
        terminal.recordScreens(false);

        EXPECT_EQ(fret(1, 3), 5.0f);
        EXPECT_EQ(cell(1, 3), "5");
        EXPECT_EQ(tune.codeText, "++c");
        EXPECT_EQ(tune.nextColumn, 2.0f);
        EXPECT_EQ(console.colours(), kPlainColours);
    }
}

TEST_F(NoteEntryTest, SeveralRefusalsInARowKeepTheColumnAndLine) {
    enterNote(2, "21", "k-1\rk4.5\rk1\r");
    EXPECT_EQ(cell(1, 2), "1");
    EXPECT_EQ(tune.codeText, "++c");
    EXPECT_EQ(tune.nextColumn, 2.0f);
}

TEST_F(NoteEntryTest, PrefixForEveryPairOfOctaves) {
    // Rows: the octave the code text has reached; columns: the note's octave number.
    const char* const prefixes[5][5] = {
        {"", "+", "++", "+++", "++++"}, {"-", "", "+", "++", "+++"},    {"--", "-", "", "+", "++"},
        {"---", "--", "-", "", "+"},    {"----", "---", "--", "-", ""},
    };
    struct Position {
        int line;
        int fret;
        const char* name;
    };
    const Position byOctave[5] = {
        {6, 0, "e"}, {6, 12, "e"}, {1, 0, "e"}, {1, 12, "e"}, {1, 20, "c"}};
    for (int running = 0; running <= 4; ++running) {
        for (int octave = 0; octave <= 4; ++octave) {
            SCOPED_TRACE("from " + std::to_string(running) + " to " + std::to_string(octave));
            newTune(tune, console);
            tune.runningOctave = static_cast<float>(running);
            const Position& p = byOctave[octave];
            enterNote(p.line, p.fret);
            EXPECT_EQ(tune.codeText, std::string(prefixes[running][octave]) + p.name);
            EXPECT_EQ(tune.noteOctave, static_cast<float>(octave));
            // ZZT cannot climb past octave number 3, so that is where the text stands.
            EXPECT_EQ(tune.runningOctave, static_cast<float>(octave == 4 ? 3 : octave));
        }
    }
}

TEST_F(NoteEntryTest, RunningOctaveThatNoNoteHasGivesNoPrefix) {
    const float values[] = {5.0f, -1.0f,  2.5f,
                            7.0f, 100.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float running : values) {
        SCOPED_TRACE(running);
        newTune(tune, console);
        tune.runningOctave = running;
        enterNote(1, 20);
        EXPECT_EQ(tune.codeText, "c");
        EXPECT_EQ(tune.runningOctave, 3.0f);
        enterNote(6, 3);
        EXPECT_EQ(tune.codeText, "c---g");
    }
}

TEST_F(NoteEntryTest, WorkedExample) {
    struct Step {
        int line;
        int fret;
        const char* code;
        const char* stored;
    };
    const Step steps[] = {
        {6, 3, "g", ""},
        {1, 0, "g++e", "g"},
        {5, 4, "g++e-c#", "g++e"},
        {1, 20, "g++e-c#+++c", "g++e-c#"},
        // After the top note ZZT stands at its octave 6, three octaves above the start.
        {6, 0, "g++e-c#+++c---e", "g++e-c#+++c"},
    };
    int column = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(column);
        enterNote(step.line, step.fret);
        EXPECT_EQ(tune.codeText, step.code);
        EXPECT_EQ(snapshot(column), step.stored);
        ++column;
    }
    EXPECT_EQ(tune.nextColumn, 6.0f);
    EXPECT_EQ(tune.runningOctave, 0.0f);
    EXPECT_EQ(tune.noteOctave, 0.0f);
    EXPECT_EQ(cell(4, 1), "20");
    for (int line = 2; line <= 6; ++line) EXPECT_EQ(cell(4, line), "\xC4");
    EXPECT_EQ(fret(4, 1), 20.0f);
    // A note writes only its own line's fret; the others keep New's 0.
    EXPECT_EQ(fret(4, 6), 0.0f);
    EXPECT_EQ(cell(6, 1), "");
}

TEST_F(NoteEntryTest, ThirtiethNoteBringsBothLimitMessagesAndLaterNotesReplaceColumn30) {
    std::string expectedCode;
    for (int column = 1; column <= 29; ++column) {
        enterNote(6, column % 13);
        ASSERT_EQ(tune.nextColumn, static_cast<float>(column + 1));
    }
    const std::string before30 = tune.codeText;

    terminal.recordScreens(true);
    enterNote(4, 5, "ab");  // one key for each limit message
    const auto& shown = terminal.shownAtWait();
    const Screen& first = shown.at(shown.size() - 2);
    const Screen& second = shown.back();
    EXPECT_EQ(boxText(first, 23), "Limited to 30 notes    ");
    EXPECT_TRUE(boxTextInBoxColours(first, 19));
    // 24 characters: the last one covers the box's right border.
    EXPECT_EQ(rowText(second, 11).substr(29, 25),
              "\xBA"
              "you must save & make new");
    EXPECT_TRUE(boxTextInBoxColours(second, 24));
    terminal.recordScreens(false);
    EXPECT_EQ(tune.nextColumn, 30.0f);
    EXPECT_EQ(tune.codeText, before30 + "+g");
    EXPECT_EQ(cell(30, 4), "5");
    EXPECT_EQ(console.colours(), kPlainColours);

    // A 31st note on another line replaces column 30, lengthens the code, and warns again.
    const std::string before31 = tune.codeText;
    terminal.recordScreens(true);
    enterNote(2, 7, "cd");
    EXPECT_EQ(boxText(terminal.shownAtWait().at(terminal.shownAtWait().size() - 2), 19),
              "Limited to 30 notes");
    EXPECT_EQ(boxText(terminal.shownAtWait().back(), 24), "you must save & make new");
    EXPECT_EQ(tune.nextColumn, 30.0f);
    EXPECT_EQ(cell(30, 2), "7");
    for (int line : {1, 3, 4, 5, 6}) EXPECT_EQ(cell(30, line), "\xC4") << "line " << line;
    EXPECT_EQ(fret(30, 2), 7.0f);
    EXPECT_EQ(fret(30, 4), 5.0f);  // the older fret of that column stays in the grid
    EXPECT_EQ(snapshot(30), before31);
    EXPECT_EQ(tune.codeText, before31 + "+f#");
    EXPECT_EQ(cell(31, 2), "");
    EXPECT_EQ(console.colours(), kPlainColours);
}

TEST_F(NoteEntryTest, LineThatIsNotOnTheTabEntersNothing) {
    enterNote(6, 3);
    const float lines[] = {0.0f,  7.0f,   2.5f,
                           -3.0f, 100.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float line : lines) {
        SCOPED_TRACE(line);
        tune.currentLine = line;
        terminal.recordScreens(true);
        terminal.type("k");  // the message's key wait; no fret is asked for
        putNote(tune, console);
        EXPECT_EQ(terminal.keysLeft(), 0u);
        const Screen& shown = terminal.shownAtWait().back();
        EXPECT_EQ(boxText(shown, 23), "No line chosen: A to F ");
        EXPECT_TRUE(boxTextInBoxColours(shown, 22));
        terminal.recordScreens(false);
        EXPECT_EQ(console.colours(), kPlainColours);
        EXPECT_EQ(tune.codeText, "g");
        EXPECT_EQ(tune.nextColumn, 2.0f);
        EXPECT_EQ(tune.runningOctave, 0.0f);
        EXPECT_EQ(snapshot(2), "");
        for (int l = 1; l <= 6; ++l) EXPECT_EQ(cell(2, l), "");
    }
}

// addNote is X without the prompt: on random notes past the limit it leaves the tune exactly as
// X does, and says so exactly for the notes after which X shows the limit messages.
TEST_F(NoteEntryTest, AddNoteLeavesWhatPutNoteLeaves) {
    TuneState added;
    resetTune(added);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> anyLine(1, 6);
    std::uniform_int_distribution<int> anyFret(0, 20);
    for (int count = 1; count <= 34; ++count) {
        const int line = anyLine(random);
        const int fretNumber = anyFret(random);
        const bool atLimit = count >= 30;
        enterNote(line, fretNumber, atLimit ? "ab" : "");
        added.currentLine = static_cast<float>(line);
        EXPECT_EQ(addNote(added, fretNumber), atLimit) << "note " << count;

        ASSERT_EQ(added.codeText, tune.codeText) << "note " << count;
        EXPECT_EQ(added.nextColumn, tune.nextColumn);
        EXPECT_EQ(added.noteOctave, tune.noteOctave);
        EXPECT_EQ(added.runningOctave, tune.runningOctave);
        for (int column = 1; column <= kTabColumns; ++column) {
            const auto c = static_cast<float>(column);
            EXPECT_EQ(added.codeSnapshots[c], snapshot(column));
            for (int l = 1; l <= kTabLines; ++l) {
                EXPECT_EQ(added.cellGrid(c, static_cast<float>(l)), cell(column, l));
                EXPECT_EQ(added.fretGrid(c, static_cast<float>(l)), fret(column, l));
            }
        }
    }
}

}  // namespace
}  // namespace plectra
