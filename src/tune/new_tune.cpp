// New: the tune emptied behind the progress screen.
#include "tune/tune_commands.h"

namespace plectra {

void newTune(TuneState& tune, Console& console) {
    resetTune(tune);
    // The progress line is redrawn for each cell a tune file can name, six times per column.
    for (int column = 1; column <= kMaxColumnIndex; ++column) {
        for (int line = 1; line <= kTabLines; ++line) {
            console.clearScreen();
            console.printText("please wait, reseting memory :");
            console.printNumber(static_cast<float>(2 * column));
            console.printText("%");
            console.endLine();
        }
    }
    // The clearing takes less than a frame; its last picture is shown all the same.
    console.present();
}

void resetTune(TuneState& tune) {
    tune.noteOctave = 0;
    tune.runningOctave = 0;
    tune.appendCount = 0;
    tune.codeText.clear();
    tune.nextColumn = 1;
    tune.currentLine = kTabLines;

    // Every column a tune file can name is emptied, not only the 30 a tune can fill.
    for (int column = 1; column <= kMaxColumnIndex; ++column) {
        tune.codeSnapshots[static_cast<float>(column)].clear();
        for (int line = 1; line <= kTabLines; ++line) {
            tune.fretGrid(static_cast<float>(column), static_cast<float>(line)) = 0;
            tune.cellGrid(static_cast<float>(column), static_cast<float>(line)).clear();
        }
    }
    // The buffer holds an old export file's fields only while an export runs; it starts over
    // empty, as at program start.
    tune.appendBuffer.clear();
}

}  // namespace plectra
