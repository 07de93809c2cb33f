// S and L: the tune file. One item per line, always file number 1:
//   column count, code text, octave of the last note, running octave,
//   then for each column 1..count and each line A..F the fret and the cell text,
//   then the selected line.
#include <string>

#include "console/message_box.h"
#include "console/number_text.h"
#include "files/file_commands.h"
#include "files/tune_file.h"

namespace plectra {

namespace {

constexpr int kTuneFileNumber = 1;
constexpr char kTuneExtension[] = ".tun";

// Asks for the name in the message box; gives the file name with the extension.
std::string askFileName(Console& console) {
    const std::string name = console.inputText("filename :");
    console.setColours(7, 0);
    return name + kTuneExtension;
}

}  // namespace

void saveTune(TuneState& tune, Console& console, TextFiles& files) {
    messageBox(console);
    saveTuneFile(tune, files, askFileName(console));
    rememberFiled(tune);
}

void loadTune(TuneState& tune, Console& console, TextFiles& files) {
    messageBox(console);
    tune.appendAnswer = "";
    const std::string fileName = askFileName(console);
    // Until the load has finished, the tune that a failure would lose is the one before it.
    tune.beforeLoad = contentOf(tune);
    loadTuneFile(tune, files, fileName);
    tune.beforeLoad.reset();
    rememberFiled(tune);
}

std::string tuneFileText(const TuneContent& content) {
    std::string text;
    const auto number = [&](float value) { text += numberToText(value) + "\r\n"; };
    const auto item = [&](const std::string& value) { text += value + "\r\n"; };
    number(content.nextColumn);
    item(content.codeText);
    number(content.noteOctave);
    number(content.runningOctave);
    for (const TuneContent::Cell& cell : content.cells) {
        number(cell.fret);
        item(cell.text);
    }
    number(content.currentLine);
    return text;
}

void saveTuneFile(const TuneState& tune, TextFiles& files, std::string_view fileName) {
    files.openForWriting(kTuneFileNumber, fileName);
    files.writeText(kTuneFileNumber, tuneFileText(contentOf(tune)));
    files.closeFile(kTuneFileNumber);
}

std::string tuneFileBytes(const TuneState& tune) {
    return tuneFileText(contentOf(tune));
}

void loadTuneFile(TuneState& tune, TextFiles& files, std::string_view fileName) {
    files.openForReading(kTuneFileNumber, fileName);
    // Each value goes into its field as soon as it is read, so a count beyond the grids
    // stops the load right after the first fret that has no column to go to.
    tune.nextColumn = files.readNumberField(kTuneFileNumber);
    tune.codeText = files.readTextField(kTuneFileNumber);
    tune.noteOctave = files.readNumberField(kTuneFileNumber);
    tune.runningOctave = files.readNumberField(kTuneFileNumber);
    const float columns = tune.nextColumn;
    for (float column = 1; column <= columns; ++column) {
        for (int line = 1; line <= kTabLines; ++line) {
            const float fret = files.readNumberField(kTuneFileNumber);
            tune.fretGrid(column, static_cast<float>(line)) = fret;
            std::string cell = files.readTextField(kTuneFileNumber);
            tune.cellGrid(column, static_cast<float>(line)) = std::move(cell);
        }
    }
    tune.currentLine = files.readNumberField(kTuneFileNumber);
    files.closeFile(kTuneFileNumber);
    // The copies that cancelling a note takes back belong to the tune edited before; a loaded
    // tune starts without any, so a cancel cannot bring back another tune's code text.
    tune.codeSnapshots.fill("");
    tune.appendCount = 0;
}

}  // namespace plectra
