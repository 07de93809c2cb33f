// The farewell line that the menu's 3 and the editor's Quit end the program with.
#include "screens/farewell.h"

#include "console/program_end.h"

namespace plectra {

void farewell(Console& console) {
    console.clearScreen();
    console.setColours(3);
    console.printText(
        "Plectra, from the Plectra project: we hope you enjoyed it. Thanks for using it!");
    console.endLine();
    console.endProgram(kExitFarewell, EndChoice::chosenByUser);
}

}  // namespace plectra
