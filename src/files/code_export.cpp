// Z: the code text as a "#PLAY " line in a ".txt" file, the file that carries it into the game.
#include "files/export_file.h"
#include "files/file_commands.h"

namespace plectra {

namespace {

constexpr char kCodeExtension[] = ".txt";

}  // namespace

void exportCode(TuneState& tune, Console& console, TextFiles& files) {
    runExport(tune, console, files, tune.lastCodeName, kCodeExtension,
              [&tune](TextFiles& out, int fileNumber) {
                  out.writeText(fileNumber, "#PLAY ");
                  out.writeText(fileNumber, tune.codeText);
                  out.writeLineEnd(fileNumber);
              });
}

}  // namespace plectra
