// loadTune on an arbitrary tune file, as the user reaches it: the title, main menu choice 2, the
// name, then a few editor commands that use the loaded values (a note, cancel, line up, both
// exports and a save). A fatal error report is a normal end; whatever way the run ends, the
// files are closed, the cursor is on the screen, and a report is visible when there was one.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/program_end.h"
#include "fuzz/fuzz_support.h"
#include "testing/scenario.h"

namespace {

using plectra::fuzz::check;

// True when a row of the screen holds the fatal error report.
bool screenShowsReport(const plectra::testing::Scenario& scenario) {
    for (int row = 1; row <= plectra::kRows; ++row) {
        const std::string text = scenario.row(row);
        if (text.find("Error ") != std::string::npos &&
            text.find(" at pgm-ctr: ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plectra::testing::Scenario scenario;
    scenario.fileSystem.addFile("T.TUN", plectra::fuzz::bytesOf(data, size));
    // Title key, menu choice, name; then the commands, with blanks for any key wait between
    // them (a blank does nothing on the editor screen).
    scenario.terminal.type(" 2\rt\r");
    scenario.terminal.type("x3\r  m  +  vt\r  zt\r  su\r  ");
    const plectra::testing::RunEnd end = scenario.run();

    const plectra::Screen& screen = scenario.screen();
    check(screen.cursorRow >= 1 && screen.cursorRow <= plectra::kRows, "cursor row off screen");
    check(screen.cursorColumn >= 1 && screen.cursorColumn <= plectra::kColumns,
          "cursor column off screen");
    check(scenario.fileSystem.openHandles() == 0, "a file stayed open at the end of the run");
    check(scenario.tune.appendCount == 0.0f || end == plectra::testing::RunEnd::programEnded,
          "appendCount left set outside an export");
    if (end == plectra::testing::RunEnd::programEnded) {
        // The script holds no Quit and no break key: only the fatal error report ends the run.
        check(scenario.exitStatus() == plectra::kExitFatalError, "the run ended without a report");
        check(screenShowsReport(scenario), "the fatal error report is not on the screen");
    }
    return 0;
}
