// The help viewer on an arbitrary help file in the current directory, with a key for each of up
// to 8 pages. It ends normally at the page whose 20th field is the end mark, with error 62 when
// the file ends first, or when the keys run out; whichever way, the cursor stays on the screen,
// and a normal end leaves no file open.
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/program_end.h"
#include "files/file_commands.h"
#include "files/file_errors.h"
#include "files/text_file.h"
#include "fuzz/fuzz_support.h"
#include "testing/memory_file_system.h"
#include "testing/scripted_terminal.h"

namespace {

using plectra::fuzz::check;

constexpr int kPageKeys = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plectra::testing::MemoryFileSystem fileSystem;
    fileSystem.addFile("PLECTRA.HLP", plectra::fuzz::bytesOf(data, size));
    plectra::testing::ScriptedTerminal terminal;
    terminal.type(std::string(kPageKeys, ' '));
    plectra::Console console(terminal);
    plectra::TextFiles files(fileSystem);
    bool ended = false;
    try {
        plectra::showHelp(console, files);
        ended = true;
    } catch (const plectra::FatalError& failure) {
        check(failure.errorNumber == plectra::errors::kInputPastEnd,
              "the help file gave an error other than 62");
    } catch (const plectra::testing::ScriptExhausted&) {
        check(terminal.keysLeft() == 0, "the keys ran out while some were left");
    }
    const plectra::Screen& screen = console.screen();
    check(screen.cursorRow >= 1 && screen.cursorRow <= plectra::kRows, "cursor row off screen");
    check(screen.cursorColumn >= 1 && screen.cursorColumn <= plectra::kColumns,
          "cursor column off screen");
    if (ended) check(fileSystem.openHandles() == 0, "the help viewer left its file open");
    return 0;
}
