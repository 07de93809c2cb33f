// A whole program run for tests: the real program code on the in-memory screen, driven by a
// scripted keyboard, with an in-memory file system and a recording printer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/text_file.h"
#include "screens/program.h"
#include "testing/memory_file_system.h"
#include "testing/recording_printer.h"
#include "testing/scripted_terminal.h"
#include "tune/tune_state.h"

namespace plectra::testing {

// How a scenario's run ended.
enum class RunEnd { programEnded, scriptRanOut };

// The program with its test doubles, wired as main wires the real ones.
class Scenario {
  public:
    // A program on a blank screen, with no keys typed and no files.
    Scenario();

    // Runs the program from its start until it ends or waits for a key after the script.
    RunEnd run();
    // Runs the command loop on the current tune, as if New or Load had just finished.
    RunEnd runEditor();

    // The exit status when the program ended.
    int exitStatus() const { return exitStatus_; }
    // The rescue file written when the program ended, if any.
    const std::optional<std::string>& rescueFile() const { return outcome_.rescueFile; }
    // What an exception that nobody expected said, if one ended the program.
    const std::optional<std::string>& unexpectedFailure() const {
        return outcome_.unexpectedFailure;
    }

    // The screen, and one row of it as bytes without its trailing blanks.
    const Screen& screen() const { return console.screen(); }
    std::string row(int number) const { return rowTrimmed(console.screen(), number); }
    // The row as UTF-8, for readable failures.
    std::string rowUtf8(int number) const { return toUtf8(row(number)); }
    // Foreground of a cell.
    int foreground(int rowNumber, int column) const {
        return console.screen().at(rowNumber, column).attribute.foreground();
    }
    // Background of a cell.
    int background(int rowNumber, int column) const {
        return console.screen().at(rowNumber, column).attribute.background();
    }

    ScriptedTerminal terminal;
    MemoryFileSystem fileSystem;
    RecordingPrinter printer;
    TextFiles files;
    Console console;
    TuneState tune;
    Program program;

  private:
    template <typename Body>
    RunEnd guarded(Body body);
    void finish(const RunOutcome& outcome);
    int exitStatus_ = -1;
    RunOutcome outcome_;
};

}  // namespace plectra::testing
