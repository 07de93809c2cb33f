// tab: a tune file's tab as ordinary ASCII tab, for a guitarist to read in any text editor. One
// column per column of the tune; a tune longer than its 30 columns is said to be so.
#include "app/zzt/commands.h"
#include "app/zzt/tab_options.h"
#include "files/ascii_tab_writer.h"

namespace plectra::zzt {

int runTab(const CommandLine& line, CommandContext& context) {
    const NamedInput input = readOneInput(line, context);
    if (!input.input.ok()) {
        reportBadInput(input, context);
        return kExitBadInput;
    }
    if (!input.input.tune) {
        context.err << kProgramName << ": " << input.name
                    << ": it is a code export, not a tune file; tab needs a tune file (.TUN)\n";
        return kExitBadInput;
    }
    const TuneState& tune = *input.input.tune;
    const AsciiTab tab = asciiTabOf(tune, line.has(kCrlfOption.name) ? "\r\n" : "\n");
    const int notes = notesInCodeText(tune.codeText);
    int status = kExitOk;
    if (notes > tab.columns) {
        context.err << kProgramName << ": " << input.name << ": the tab holds only " << tab.columns
                    << " of the tune's " << notes << " notes (a tune's tab keeps " << kTabColumns
                    << " columns; the later notes replaced its last one)\n";
        status = kExitProblem;
    }
    return writeOutput(line, context, tab.text) ? status : kExitProblem;
}

}  // namespace plectra::zzt
