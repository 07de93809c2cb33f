// Random tunes played as ZZT plays them: every note must sound at its tab pitch, relative to
// the first note, except line A fret 20, which ZZT can only play one octave low.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tune_test_support.h"

namespace plectra {
namespace {

using tunetest::playLikeZzt;
using tunetest::tabPitch;
using tunetest::TuneTest;

struct Position {
    int line;
    int fret;
};

// The pitch ZZT can give the position: octave number 4 lies above its top octave.
int playablePitch(const Position& p) {
    const int pitch = tabPitch(p.line, p.fret);
    return p.line == 1 && p.fret == 20 ? pitch - 12 : pitch;
}

class ZztPlayTest : public TuneTest {
  protected:
    Position randomPosition() {
        // The top note is the one that tests the octave bookkeeping; give it a fair share.
        if (std::uniform_int_distribution<int>(0, 7)(random) == 0) return {1, 20};
        return {std::uniform_int_distribution<int>(1, 6)(random),
                std::uniform_int_distribution<int>(0, 20)(random)};
    }

    // The code text, played by ZZT, gives the entered notes in order, each at its pitch
    // relative to the first.
    void expectHeardAsEntered(const std::vector<Position>& entered) {
        const std::vector<int> heard = playLikeZzt(tune.codeText).pitches;
        ASSERT_EQ(heard.size(), entered.size()) << tune.codeText;
        for (std::size_t i = 1; i < heard.size(); ++i) {
            ASSERT_EQ(heard[i] - heard[0], playablePitch(entered[i]) - playablePitch(entered[0]))
                << "note " << i + 1 << " of " << tune.codeText;
        }
        // The next note is counted from where ZZT really stands.
        ASSERT_EQ(tune.runningOctave, static_cast<float>(playLikeZzt(tune.codeText).octave - 3))
            << tune.codeText;
    }

    void put(const Position& p) {
        // The 30th note and every one after it bring the two limit messages.
        const bool atLimit = tune.nextColumn == static_cast<float>(kTabColumns);
        enterNote(p.line, p.fret, atLimit ? "ab" : "");
    }

    std::mt19937 random{20261222};
};

TEST_F(ZztPlayTest, RandomTunesSoundAtTheirTabPitches) {
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        newTune(tune, console);
        std::vector<Position> entered;
        const int length = std::uniform_int_distribution<int>(1, 36)(random);
        for (int i = 0; i < length; ++i) {
            entered.push_back(randomPosition());
            put(entered.back());
            ASSERT_NO_FATAL_FAILURE(expectHeardAsEntered(entered));
        }
    }
}

TEST_F(ZztPlayTest, RandomNotesAndCancelsSoundAtTheirTabPitches) {
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        newTune(tune, console);
        std::vector<Position> entered;
        // How many notes the code held before the note of each column.
        std::vector<std::size_t> notesBefore(kMaxColumnIndex + 1, 0);
        for (int action = 0; action < 60; ++action) {
            if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
                const int column = static_cast<int>(tune.nextColumn) - 1;
                if (column < 1 || notesBefore[static_cast<std::size_t>(column)] == 0) {
                    cancel("k");  // refused: nothing to take back
                } else {
                    cancel();
                    entered.resize(notesBefore[static_cast<std::size_t>(column)]);
                }
            } else {
                const auto column = static_cast<std::size_t>(tune.nextColumn);
                notesBefore[column] = entered.size();
                entered.push_back(randomPosition());
                put(entered.back());
            }
            if (!entered.empty()) {
                ASSERT_NO_FATAL_FAILURE(expectHeardAsEntered(entered));
            }
            if (entered.size() < static_cast<std::size_t>(kTabColumns)) {
                // Below the limit the tab shows exactly the notes of the code text.
                ASSERT_EQ(tune.nextColumn, static_cast<float>(entered.size() + 1));
                for (std::size_t i = 0; i < entered.size(); ++i) {
                    ASSERT_EQ(cell(static_cast<int>(i + 1), entered[i].line),
                              std::to_string(entered[i].fret));
                }
                for (int line = 1; line <= kTabLines; ++line) {
                    ASSERT_EQ(cell(static_cast<int>(entered.size() + 1), line), "");
                }
            }
        }
    }
}

}  // namespace
}  // namespace plectra
