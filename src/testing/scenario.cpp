// A whole program run on the test doubles, ended by the program or by the script running out.
#include "testing/scenario.h"

#include "screens/editor.h"
#include "screens/start_up.h"

namespace plectra::testing {

Scenario::Scenario()
    : files(fileSystem), console(terminal), program{console, tune, files, printer, {}} {}

template <typename Body>
RunEnd Scenario::guarded(Body body) {
    try {
        body();
    } catch (const ScriptExhausted&) {
        files.closeAll();
        return RunEnd::scriptRanOut;
    }
    return RunEnd::programEnded;
}

RunEnd Scenario::run() {
    return guarded([this] { exitStatus_ = runPlectra(program); });
}

RunEnd Scenario::runEditor() {
    return guarded(
        [this] { exitStatus_ = runUntilEnd(program, [](Program& p) { commandLoop(p); }); });
}

}  // namespace plectra::testing
