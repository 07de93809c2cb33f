// Z: the code text as a "#PLAY " line in a ".txt" file, the file that carries it into the game.
#include "files/code_export.h"

#include "files/export_file.h"
#include "files/file_commands.h"

namespace plectra {

namespace {

constexpr char kCodeExtension[] = ".txt";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string playLine(std::string_view music) {
    return std::string(kPlayCommand) + std::string(music);
}

std::string codeExportText(const std::vector<std::string>& music, bool endLine) {
    std::string text;
    for (const std::string& line : music) {
        text += playLine(line);
        text += kLineEnd;
    }
    if (endLine) {
        text += kEndMarker;
        text += kLineEnd;
    }
    return text;
}

void exportCode(TuneState& tune, Console& console, TextFiles& files) {
    runExport(tune, console, files, tune.lastCodeName, kCodeExtension,
              [&tune](TextFiles& out, int fileNumber) {
                  out.writeText(fileNumber, playLine(tune.codeText));
                  out.writeLineEnd(fileNumber);
              });
}

}  // namespace plectra
