// The steps that both exports take around their own content.
#include "files/export_file.h"

#include <cstddef>

#include "console/message_box.h"

namespace plectra {

namespace {

constexpr char kAppendYes[] = "y";

// Asks the name; under the last name of this kind, asks whether to add to the old file too.
// Gives the name as typed; leaves the answer in appendAnswer.
std::string askNameAndAnswer(TuneState& tune, Console& console, const std::string& lastName) {
    messageBox(console);
    tune.appendAnswer = "";
    std::string name = console.inputText("filename :");
    if (name == lastName) {
        messageBox(console);
        tune.appendAnswer = console.inputText("Add to old file(y/n)");
    }
    console.setColours(7, 0);
    return name;
}

}  // namespace

void readOldExport(TuneState& tune, TextFiles& files, int fileNumber) {
    // Index 0 is never filled; the fields go from index 1 on, the end marker last.
    tune.appendBuffer.assign(1, "");
    tune.appendCount = 0;
    do {
        tune.appendBuffer.push_back(files.readTextField(fileNumber));
        // The count follows the buffer, so it stays right however long the old file is.
        tune.appendCount = static_cast<float>(tune.appendBuffer.size() - 1);
    } while (tune.appendBuffer.back() != kEndMarker);
}

void runExport(TuneState& tune, Console& console, TextFiles& files, std::string& lastName,
               std::string_view extension, const ExportContent& writeContent) {
    const std::string name = askNameAndAnswer(tune, console, lastName);
    lastName = name;
    const std::string fileName = name + std::string(extension);

    // Nothing of an earlier export is written back unless this one reads it.
    tune.appendBuffer.assign(1, "");
    tune.appendCount = 0;
    if (tune.appendAnswer == kAppendYes) {
        files.openForReading(kOldExportFile, fileName);
        readOldExport(tune, files, kOldExportFile);
        files.closeFile(kOldExportFile);
    }

    files.openForWriting(kNewExportFile, fileName);
    // The old fields before the end marker, one line each; with nothing read, none.
    for (std::size_t index = 1; index + 1 < tune.appendBuffer.size(); ++index) {
        files.writeText(kNewExportFile, tune.appendBuffer[index]);
        files.writeLineEnd(kNewExportFile);
    }
    writeContent(files, kNewExportFile);
    files.writeText(kNewExportFile, kEndMarker);
    files.writeLineEnd(kNewExportFile);
    files.closeFile(kNewExportFile);

    tune.appendAnswer = "";
    tune.appendCount = 0;
    tune.appendBuffer.clear();
}

}  // namespace plectra
