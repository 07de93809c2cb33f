// The tune file's fields of a tune, and the record of the contents filed in a run.
#include "tune/filed_tunes.h"

#include <algorithm>

namespace plectra {

TuneContent contentOf(const TuneState& tune) {
    TuneContent content;
    content.nextColumn = tune.nextColumn;
    content.codeText = tune.codeText;
    content.noteOctave = tune.noteOctave;
    content.runningOctave = tune.runningOctave;
    // The columns as the tune file takes them: 1, 2, ... while not past the count.
    for (float column = 1; column <= tune.nextColumn; ++column) {
        for (int line = 1; line <= kTabLines; ++line) {
            const auto l = static_cast<float>(line);
            content.cells.push_back({tune.fretGrid(column, l), tune.cellGrid(column, l)});
        }
    }
    content.currentLine = tune.currentLine;
    return content;
}

void rememberFiled(TuneState& tune) {
    TuneContent content = contentOf(tune);
    const auto& filed = tune.filedContents;
    if (std::find(filed.begin(), filed.end(), content) == filed.end()) {
        tune.filedContents.push_back(std::move(content));
    }
}

std::optional<TuneContent> unfiledTune(const TuneState& tune) {
    TuneContent content = tune.beforeLoad ? *tune.beforeLoad : contentOf(tune);
    const auto& filed = tune.filedContents;
    if (!holdsNotes(content) || std::find(filed.begin(), filed.end(), content) != filed.end()) {
        return std::nullopt;
    }
    return content;
}

}  // namespace plectra
