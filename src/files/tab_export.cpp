// V: the tab as a block of an empty line and six lines labelled A to F, in a ".tab" file.
#include <string>

#include "files/export_file.h"
#include "files/file_commands.h"

namespace plectra {

namespace {

constexpr char kTabExtension[] = ".tab";

// One tab line: the label, then for each column the string character and the cell, then a
// blank. Cells are not padded, so a two-digit fret makes its line one byte longer.
void writeTabLine(const TuneState& tune, TextFiles& files, int fileNumber, int line) {
    const auto l = static_cast<float>(line);
    files.writeText(fileNumber, std::string(1, static_cast<char>('A' + line - 1)) + kLineCell);
    for (float column = 1; column <= tune.nextColumn; ++column) {
        files.writeText(fileNumber, kLineCell);
        files.writeText(fileNumber, tune.cellGrid(column, l));
    }
    files.writeText(fileNumber, " ");
    files.writeLineEnd(fileNumber);
}

}  // namespace

void exportTab(TuneState& tune, Console& console, TextFiles& files) {
    runExport(tune, console, files, tune.lastTabName, kTabExtension,
              [&tune](TextFiles& out, int fileNumber) {
                  out.writeText(fileNumber, "");
                  out.writeLineEnd(fileNumber);
                  for (int line = 1; line <= kTabLines; ++line) {
                      writeTabLine(tune, out, fileNumber, line);
                  }
              });
}

}  // namespace plectra
