// The title screen with its credits, and the main menu that hands over to New, Load or the
// farewell.
#include "screens/start_up.h"

#include <string>
#include <string_view>

#include "console/message_box.h"
#include "files/file_commands.h"
#include "screens/editor.h"
#include "screens/farewell.h"
#include "tune/tune_commands.h"

namespace plectra {

namespace {

// The assertion ties the width to the title box. The row is 16 columns of border and blanks, 14 of
// left arrow, these 21, 13 of right arrow, then 13 blanks and the border: 78, as wide as the rows
// boxRow builds. A text of another length would push the right border out of line.
constexpr std::string_view kBanner = "  Plectra presents : ";
static_assert(kBanner.size() == 21);
// The program's name, centred between the two notes of the title box.
constexpr std::string_view kProgramName = "  PLECTRA  ";
// This row has longer arrows: 16 + 18 + 1 + 11 + 1 + 17 + 14 is again 78, with a note on each side
// of the name.
static_assert(kProgramName.size() == 11);

// Prints the text and ends the line.
void printLine(Console& console, std::string_view text) {
    console.printText(text);
    console.endLine();
}

// A line of the title box: a frame character, blanks or "═" in between, a frame character.
std::string boxRow(std::string_view left, char fill, std::string_view right) {
    // One character at each end and 76 of fill give 78 columns; the rows put together by hand in
    // showTitle must add up to the same.
    return std::string(left) + std::string(76, fill) + std::string(right);
}

// An address line, which starts at the second print zone (column 15).
void printIndented(Console& console, std::string_view text) {
    console.printText("");
    console.nextZone();
    printLine(console, text);
}

}  // namespace

void showTitle(Console& console) {
    console.clearScreen();
    printLine(console, boxRow("\xC9", '\xCD', "\xBB"));

    console.printText("\xBA" + std::string(15, ' '));
    console.setColours(2);
    console.printText(" *----------->");
    console.setColours(4);
    console.printText(kBanner);
    console.setColours(2);
    console.printText("<-----------*");
    // Back to colour 7 before the closing border, so that it matches the left one and the plain
    // rows below.
    console.setColours(7);
    printLine(console, std::string(13, ' ') + "\xBA");

    printLine(console, boxRow("\xBA", ' ', "\xBA"));

    console.printText("\xBA" + std::string(15, ' '));
    console.setColours(3);
    console.printText(" *---------------<");
    console.setColours(4);
    console.printText("\x0E");
    console.printText(kProgramName);
    console.printText("\x0E");
    console.setColours(3);
    console.printText(">---------------*");
    console.setColours(7);
    printLine(console, std::string(13, ' ') + "\xBA");

    printLine(console, boxRow("\xC8", '\xCD', "\xBC"));
    console.endLine();

    printLine(console, "Plectra was made by the Plectra project in 2026.");
    printLine(console, "It helps you to convert guitar tabs into ZZT music.");
    printLine(console, "Dear user, we hope it saves you many hours of counting octaves.");
    printLine(console, "Praise, bugs and wishes are welcome; this is where to find us:");
    printIndented(console, "The Plectra project");
    printIndented(console, "No postal address:");
    printIndented(console, "the project lives on the web,");
    printIndented(console, "see below.");
    console.endLine();
    printLine(console, "On the web:");
    printLine(console, "   home page : https://plectra.example.org/");
    printLine(console, "   ZZT corner: https://zzt.example.org/plectra/");
    printLine(console, "   e-mail    : plectra@example.org");
    // Holds the credits on the screen until a key comes, since mainMenu begins by clearing it.
    waitForKey(console);
}

void mainMenu(Program& program) {
    Console& console = program.console;
    // Cleared here and not at the top of the loop, because a wrong answer leaves its remark above
    // the menu when that is printed again.
    console.clearScreen();
    for (;;) {
        printLine(console, "Plectra - guitar tabs to ZZT music - (c) 2026 the Plectra project");
        console.endLine();
        printLine(console, "- 1 *------> New");
        printLine(console, "- 2 *------> Load");
        printLine(console, "- 3 *------> Quit");
        console.endLine();
        printLine(console, "your choice :");
        const std::string answer = console.inputText();
        if (answer == "1") {
            newTune(program.tune, console);
            // commandLoop never returns, so control cannot fall through to the tests below; the
            // editor's Quit ends the program and does not lead back to this menu.
            commandLoop(program);
        }
        if (answer == "2") {
            loadTune(program.tune, console, program.files);
            commandLoop(program);
        }
        // Any answer other than exactly 1, 2 or 3, an empty one included, gets past this line to
        // the remark and another round.
        if (answer == "3") farewell(console);
        console.clearScreen();
        console.setColours(3);
        printLine(console, "I asked you to press 1, 2 or 3. Too difficult for you ?");
        console.setColours(7);
        console.endLine();
    }
}

RunOutcome runPlectra(Program& program) {
    // runToEnd takes a plain function pointer, so the lambda must capture nothing and gets the
    // program as its parameter. Title and menu both run inside it, so an error in either is also
    // turned into a RunOutcome.
    return runToEnd(program, [](Program& p) {
        showTitle(p.console);
        mainMenu(p);
    });
}

}  // namespace plectra
