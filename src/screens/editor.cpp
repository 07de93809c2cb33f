// The editor screen (tab, code line, legend) and the command loop that runs one command a key.
#include "screens/editor.h"

#include <array>
#include <string>
#include <string_view>

#include "console/colour_blocks.h"
#include "console/cp437.h"
#include "console/message_box.h"
#include "files/file_commands.h"
#include "screens/farewell.h"
#include "tune/tune_commands.h"

namespace plectra {

namespace {

// The program's name and its maker between the two faces of the title row.
constexpr std::string_view kEditorTitle = " PLECTRA Plectra project ";
static_assert(kEditorTitle.size() == 25);

// One item of the legend and the colour it is printed in.
struct LegendItem {
    std::string_view text;
    int colour;
};

constexpr int kKeyColour = 5;
constexpr int kWordColour = 7;

constexpr std::array<LegendItem, 10> kLegendRow18 = {{
    {" (N)", kKeyColour},
    {"ew        ", kWordColour},
    {"(S)", kKeyColour},
    {"ave          ", kWordColour},
    {"(L)", kKeyColour},
    {"oad          ", kWordColour},
    {"(Q)", kKeyColour},
    {"uit         ", kWordColour},
    {"(H)", kKeyColour},
    {"elp ", kWordColour},
}};
constexpr std::array<LegendItem, 9> kLegendRow20 = {{
    {" (A-F)", kKeyColour},
    {"choose line     ", kWordColour},
    {"(+/-)", kKeyColour},
    {"Line up/down", kWordColour},
    {"     ", kWordColour},
    {"(X)", kKeyColour},
    {"put note       ", kWordColour},
    {"(M)", kKeyColour},
    {"cancel", kWordColour},
}};
constexpr std::array<LegendItem, 8> kLegendRow22 = {{
    {" (P)", kKeyColour},
    {"rint zzt code      save ", kWordColour},
    {"(Z)", kKeyColour},
    {"zt code       sa", kWordColour},
    {"(V)", kKeyColour},
    {"e tab", kWordColour},
    {"     (W)", kKeyColour},
    {"ait !", kWordColour},
}};

// One legend row: each item in its colour, then the line end.
template <std::size_t N>
void printLegendRow(Console& console, const std::array<LegendItem, N>& items) {
    for (const LegendItem& item : items) {
        console.setColours(item.colour);
        console.printText(item.text);
    }
    console.endLine();
}

// A green rule of "═" across 78 columns.
void printRule(Console& console) {
    console.setColours(2);
    console.printText(std::string(78, '\xCD'));
    console.endLine();
}

// One tab line: its label in green when it is the current line, then every column's cell.
void drawTabLine(const TuneState& tune, Console& console, int line) {
    if (tune.currentLine == static_cast<float>(line)) console.setColours(2);
    console.printText(std::string(1, static_cast<char>('A' + line - 1)) + kLineCell);
    console.setColours(7);
    for (int column = 1; static_cast<float>(column) <= tune.nextColumn; ++column) {
        console.printText(kLineCell);
        console.printText(tune.cellGrid(static_cast<float>(column), static_cast<float>(line)));
    }
    if (line < kTabLines) console.printText(" ");
    console.endLine();
}

// "+" steps towards F and stops there; "-" steps towards A and stops there. Each key only
// holds its own end, so a line that a hand-edited tune file put outside 1 to 6 steps back in.
void lineDown(TuneState& tune) {
    tune.currentLine += 1.0f;
    if (tune.currentLine > static_cast<float>(kTabLines)) tune.currentLine = kTabLines;
}

// "-": one line towards A.
void lineUp(TuneState& tune) {
    tune.currentLine -= 1.0f;
    if (tune.currentLine < 1.0f) tune.currentLine = 1.0f;
}

// Runs the command of one lower-cased key; any other key does nothing.
void runCommand(Program& program, const Key& key) {
    TuneState& tune = program.tune;
    Console& console = program.console;
    if (key.size() != 1) return;
    const char command = key[0];
    switch (command) {
        case 'w': colourBlocks(console, program.random); return;
        case 'v': exportTab(tune, console, program.files); return;
        case 's': saveTune(tune, console, program.files); return;
        case 'z': exportCode(tune, console, program.files); return;
        case 'n':
            if (askSure(console)) newTune(tune, console);
            return;
        case 'l':
            if (askSure(console)) loadTune(tune, console, program.files);
            return;
        case 'q':
            if (askSure(console)) farewell(console);
            return;
        case 'p': printCode(tune, console, program.printer); return;
        case '+': lineDown(tune); return;
        case '-': lineUp(tune); return;
        case 'x': putNote(tune, console); return;
        case 'm': cancelLastNote(tune, console); return;
        case 'h': showHelp(console, program.files); return;
        default:
            if (command >= 'a' && command <= 'f')
                tune.currentLine = static_cast<float>(command - 'a' + 1);
            return;
    }
}

}  // namespace

void editorScreen(const TuneState& tune, Console& console) {
    console.clearScreen();
    console.setColours(4);
    console.printText(std::string(21, ' ') + "\x02" + std::string(kEditorTitle) + "\x02");
    console.endLine();
    console.setColours(7);
    console.endLine();
    for (int line = 1; line <= kTabLines; ++line) drawTabLine(tune, console, line);
    for (int row = 0; row < 5; ++row) console.endLine();
    console.setColours(3);
    console.printText("Zzt code : #PLAY ");
    console.printText(tune.codeText);
    console.endLine();
    console.setColours(7);
    console.endLine();
    console.endLine();
    printRule(console);
    printLegendRow(console, kLegendRow18);
    console.endLine();
    printLegendRow(console, kLegendRow20);
    console.endLine();
    printLegendRow(console, kLegendRow22);
    printRule(console);
    console.setColours(7);
}

void commandLoop(Program& program) {
    for (;;) {
        editorScreen(program.tune, program.console);
        runCommand(program, lowerCase(program.console.waitKey()));
    }
}

}  // namespace plectra
