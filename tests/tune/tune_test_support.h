// Shared pieces of the tune tests: a console on a scripted terminal with a fresh tune, a player
// that reads a code text as ZZT does, and the guitar pitch of a tab position.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "testing/scripted_terminal.h"
#include "tune/tune_commands.h"
#include "tune/tune_state.h"

namespace plectra::tunetest {

inline const Attribute kBoxColours = Attribute::make(14, 4, false);
inline const Attribute kPlainColours = Attribute::make(7, 0, false);

// The pitch of a tab position as a MIDI note number, from the open strings of standard tuning:
// line 1 (A) is E4, then B3, G3, D3, A2 and line 6 (F) E2.
inline int tabPitch(int line, int fret) {
    constexpr std::array<int, 6> kOpenStrings = {64, 59, 55, 50, 45, 40};
    return kOpenStrings[static_cast<std::size_t>(line - 1)] + fret;
}

// What ZZT makes of a code text: every #PLAY line starts in octave 3, a sign beyond octaves 1..6
// is lost, a letter is a note of the current octave and a "#" after it raises it a semitone.
struct ZztPlay {
    std::vector<int> pitches;  // octave * 12 + semitone, one per note heard
    int octave = 3;            // where the line ends
};

inline ZztPlay playLikeZzt(std::string_view code) {
    constexpr std::array<int, 7> kSemitones = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    ZztPlay play;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '+') {
            if (play.octave < 6) ++play.octave;
        } else if (c == '-') {
            if (play.octave > 1) --play.octave;
        } else if (c >= 'a' && c <= 'g') {
            int semitone = kSemitones[static_cast<std::size_t>(c - 'a')];
            if (i + 1 < code.size() && code[i + 1] == '#') {
                ++semitone;
                ++i;
            }
            play.pitches.push_back(play.octave * 12 + semitone);
        }
    }
    return play;
}

// A console on a scripted keyboard and a tune that has just been through New.
class TuneTest : public ::testing::Test {
  protected:
    TuneTest() : console(terminal) {
        console.clearScreen();
        newTune(tune, console);
    }

    // Selects the line and puts a note, typing the entry, Enter and then the keys for the
    // message waits that are expected; every key typed must be used up, and no more.
    void enterNote(int line, const std::string& entry, const std::string& waitKeys = "") {
        tune.currentLine = static_cast<float>(line);
        terminal.type(entry + "\r" + waitKeys);
        putNote(tune, console);
        ASSERT_EQ(terminal.keysLeft(), 0u) << "entry " << entry;
    }
    void enterNote(int line, int fret, const std::string& waitKeys = "") {
        enterNote(line, std::to_string(fret), waitKeys);
    }

    // Cancels, typing the keys for the message wait that is expected.
    void cancel(const std::string& waitKeys = "") {
        terminal.type(waitKeys);
        cancelLastNote(tune, console);
        ASSERT_EQ(terminal.keysLeft(), 0u);
    }

    std::string cell(int column, int line) const {
        return tune.cellGrid(static_cast<float>(column), static_cast<float>(line));
    }
    float fret(int column, int line) const {
        return tune.fretGrid(static_cast<float>(column), static_cast<float>(line));
    }
    std::string snapshot(int column) const {
        return tune.codeSnapshots[static_cast<float>(column)];
    }

    testing::ScriptedTerminal terminal;
    Console console;
    TuneState tune;
};

// Row 11 of the screen from column 31, where the message box's text starts, as long as text.
inline std::string boxText(const Screen& screen, std::size_t length) {
    return testing::rowText(screen, 11).substr(30, length);
}

// Whether the cells of row 11 from column 31 that a message of this length covers are yellow on
// red.
inline bool boxTextInBoxColours(const Screen& screen, int length) {
    for (int column = 31; column < 31 + length; ++column) {
        if (!(screen.at(11, column).attribute == kBoxColours)) return false;
    }
    return true;
}

}  // namespace plectra::tunetest
