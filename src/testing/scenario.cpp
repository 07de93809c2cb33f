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
    return guarded([this] { finish(runPlectra(program)); });
}

RunEnd Scenario::runEditor() {
    return guarded([this] { finish(runToEnd(program, [](Program& p) { commandLoop(p); })); });
}

void Scenario::finish(const RunOutcome& outcome) {
    exitStatus_ = outcome.exitStatus;
    outcome_ = outcome;
}

}  // namespace plectra::testing
