// X: the fret asked in the message box, and the note put at the next column of the current
// line, into the tab and the code text.
#include <cmath>
#include <string>

#include "console/message_box.h"
#include "tune/code_octave.h"
#include "tune/note_table.h"
#include "tune/tune_commands.h"

namespace plectra {

namespace {

constexpr int kHighestOctave = 4;

// Shows one line in the message box and waits for a key; the colours stay 14 on 4.
void showMessage(Console& console, const char* message) {
    messageBox(console);
    console.printText(message);
    console.endLine();
    waitForKey(console);
}

// True for a whole number from lowest to highest.
bool isWholeNumberIn(float value, float lowest, float highest) {
    return value >= lowest && value <= highest && value == std::trunc(value);
}

// Asks in the message box until the user gives a whole fret from 0 to 20.
int readFret(Console& console) {
    for (;;) {
        messageBox(console);
        const float fretValue = console.inputNumber("number ");
        console.setColours(7, 0);
        if (fretValue > static_cast<float>(kHighestFret)) {
            showMessage(console, "Limited to number 20.");
        } else if (!isWholeNumberIn(fretValue, 0.0f, static_cast<float>(kHighestFret))) {
            // Waits for a key, since the next prompt's box would hide the message at once.
            showMessage(console, "Be damned. try again.");
        } else {
            return static_cast<int>(fretValue);
        }
    }
}

// The "+" or "-" signs that take the code text from runningOctave to the note's octave; none
// when runningOctave is not an octave number that a note can have.
std::string octavePrefix(float runningOctave, int noteOctave) {
    if (!isWholeNumberIn(runningOctave, 0.0f, static_cast<float>(kHighestOctave))) return {};
    return octaveSigns(static_cast<int>(runningOctave), noteOctave);
}

}  // namespace

void putNote(TuneState& tune, Console& console) {
    // Only a hand-edited tune file can select a line that is not on the tab.
    if (!isWholeNumberIn(tune.currentLine, 1.0f, static_cast<float>(kTabLines))) {
        showMessage(console, "No line chosen: A to F");
        console.setColours(7, 0);
        return;
    }

    const int fret = readFret(console);
    if (addNote(tune, fret)) {
        showMessage(console, "Limited to 30 notes");
        showMessage(console, "you must save & make new");
        console.setColours(7, 0);
    }
}

bool addNote(TuneState& tune, int fret) {
    const float column = tune.nextColumn;
    tune.fretGrid(column, tune.currentLine) = static_cast<float>(fret);
    for (int other = 1; other <= kTabLines; ++other) {
        tune.cellGrid(column, static_cast<float>(other)) = kLineCell;
    }
    tune.cellGrid(column, tune.currentLine) = std::to_string(fret);

    const Note note = lookupNote(static_cast<int>(tune.currentLine), fret);
    tune.noteOctave = static_cast<float>(note.octave);
    tune.codeSnapshots[column] = tune.codeText;
    const std::string prefix = octavePrefix(tune.runningOctave, note.octave);
    // ZZT cannot go above its octave 6, so a note of octave number 4 leaves it at 3; counting
    // the next note from 3 keeps the rest of the tune at its pitch.
    tune.runningOctave = static_cast<float>(octaveAfterNote(note.octave));
    tune.codeText += prefix + note.name;

    tune.nextColumn += 1;
    if (tune.nextColumn > static_cast<float>(kTabColumns)) {
        tune.nextColumn = static_cast<float>(kTabColumns);
        return true;
    }
    return false;
}

}  // namespace plectra
