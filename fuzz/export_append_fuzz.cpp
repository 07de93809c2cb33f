// The export append on an arbitrary old file: byte 0 chooses the tab export (even) or the code
// export (odd), the rest is the old file. The export runs under the name of the previous export
// with the answer "y". When it ends normally, the new file must hold every field of the old file
// before its end marker, one per line and in order, then the new content and the end marker; when
// the old file has no end marker (error 62), the old file must be left as it was.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/program_end.h"
#include "files/file_commands.h"
#include "files/file_errors.h"
#include "files/text_file.h"
#include "fuzz/fuzz_support.h"
#include "testing/memory_file_system.h"
#include "testing/scripted_terminal.h"
#include "tune/tune_state.h"

namespace {

using plectra::fuzz::check;

// A small tune of one note, fret 3 on line A.
void setUpTune(plectra::TuneState& tune) {
    tune.nextColumn = 2;
    tune.currentLine = 1;
    tune.codeText = "++g";
    tune.noteOctave = 2;
    tune.runningOctave = 2;
    for (int line = 1; line <= plectra::kTabLines; ++line) {
        tune.cellGrid(1, static_cast<float>(line)) = line == 1 ? "3" : plectra::kLineCell;
    }
    tune.fretGrid(1, 1) = 3;
    tune.lastTabName = "e";
    tune.lastCodeName = "e";
}

// The old file's fields before its end marker, each as a line, read with the file layer on a
// file system of its own; false when the file has no end marker.
bool oldLines(std::string_view old, std::string& lines) {
    plectra::testing::MemoryFileSystem fileSystem;
    fileSystem.addFile("OLD", old);
    plectra::TextFiles files(fileSystem);
    try {
        files.openForReading(1, "OLD");
        for (;;) {
            const std::string field = files.readTextField(1);
            if (field == "*") return true;
            lines += field + "\r\n";
        }
    } catch (const plectra::FatalError&) {
        return false;
    }
}

// The lines the export adds for the tune: the tab block or the "#PLAY " line.
std::string newContent(const plectra::TuneState& tune, bool tab) {
    if (!tab) return "#PLAY " + tune.codeText + "\r\n";
    std::string block = "\r\n";
    for (int line = 1; line <= plectra::kTabLines; ++line) {
        block += std::string(1, static_cast<char>('A' + line - 1)) + plectra::kLineCell;
        for (int column = 1; static_cast<float>(column) <= tune.nextColumn; ++column) {
            block += plectra::kLineCell;
            block += tune.cellGrid(static_cast<float>(column), static_cast<float>(line));
        }
        block += " \r\n";
    }
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool tab = (data[0] & 1) == 0;
    const std::string_view old = plectra::fuzz::bytesOf(data + 1, size - 1);
    const std::string path = tab ? "E.TAB" : "E.TXT";

    plectra::testing::MemoryFileSystem fileSystem;
    fileSystem.addFile(path, old);
    plectra::testing::ScriptedTerminal terminal;
    terminal.type("e\ry\r");
    plectra::Console console(terminal);
    plectra::TextFiles files(fileSystem);
    plectra::TuneState tune;
    setUpTune(tune);

    std::string expectedOld;
    const bool hasEndMarker = oldLines(old, expectedOld);
    try {
        if (tab) {
            plectra::exportTab(tune, console, files);
        } else {
            plectra::exportCode(tune, console, files);
        }
    } catch (const plectra::FatalError& failure) {
        files.closeAll();
        check(!hasEndMarker, "the export failed on an old file with an end marker");
        check(failure.errorNumber == plectra::errors::kInputPastEnd,
              "an old file without an end marker gave an error other than 62");
        check(fileSystem.contents(path) == old, "a failed append changed the old file");
        return 0;
    }
    check(hasEndMarker, "an old file without an end marker was appended to");
    check(fileSystem.openHandles() == 0, "the export left a file open");
    check(tune.appendCount == 0.0f && tune.appendAnswer.empty(),
          "the export left appendCount or appendAnswer set");
    check(fileSystem.contents(path) == expectedOld + newContent(tune, tab) + "*\r\n",
          "the new file is not the old lines, the new content and the end marker");
    return 0;
}
