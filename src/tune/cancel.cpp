// M: takes the last note back, with its column and the code text it added.
#include <algorithm>

#include "console/message_box.h"
#include "tune/code_octave.h"
#include "tune/tune_commands.h"

namespace plectra {

namespace {

// Blanks every cell of the column.
void emptyColumn(TuneState& tune, float column) {
    for (int line = 1; line <= kTabLines; ++line) {
        tune.cellGrid(column, static_cast<float>(line)).clear();
    }
}

}  // namespace

void cancelLastNote(TuneState& tune, Console& console) {
    const float column = tune.nextColumn - 1;
    // An empty copy means there is nothing to take back: no note, or the tune's first note.
    if (tune.codeSnapshots[column].empty()) {
        messageBox(console);
        console.printText("Sorry,it's impossible.");
        console.endLine();
        waitForKey(console);
        console.setColours(7, 0);
        return;
    }

    // At the 30-column limit nextColumn names the filled last column; once the code text is
    // back before the previous column's note, that column's note is gone from it as well.
    if (tune.nextColumn == static_cast<float>(kTabColumns)) emptyColumn(tune, tune.nextColumn);
    tune.nextColumn = column;
    emptyColumn(tune, column);
    tune.codeText = tune.codeSnapshots[column];
    // The next note is counted from the octave that ZZT reaches with the restored text. Below
    // octave number 0 no prefix could be formed, so it is counted from 0 there, which keeps it
    // in step with the notes before it.
    tune.runningOctave = static_cast<float>(std::max(0, reachedOctave(tune.codeText)));
}

}  // namespace plectra
