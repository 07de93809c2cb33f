// The tuning of a six-string tab: the open pitch of each string, read from note names as
// guitarists write them, and the note at any fret by the note table's own rule.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "tune/note_table.h"

namespace plectra {

// The strings are the tab's lines 1 (the top line, the highest string) to 6.
inline constexpr int kTabStrings = 6;
// The highest fret a tab may name; the note table's rule goes on past its fret 20.
inline constexpr int kHighestTabFret = 24;

struct Tuning {
    // The open pitch of lines 1 to 6, as openStringPitch counts pitches.
    std::array<int, kTabStrings> openPitches{};
    bool operator==(const Tuning&) const = default;
};

// E A D G B E from the low string up: the editor's open strings.
Tuning standardTuning();

// The pitch class (c 0 ... b 11) of a note name: a letter a to g in either case, then "#" or
// "b" for a sharp or a flat; nothing for any other text.
std::optional<int> pitchClassOf(std::string_view name);

// The open pitch of a string tuned to the pitch class: the one within six semitones below to
// five above the string's pitch in standard tuning, as guitarists tune down or up.
int openPitchNear(int line, int pitchClass);

// The note at a fret (0 to 24) of a line (1 to 6): the open pitch and one semitone per fret,
// named and counted in octaves as the note table does. In standard tuning and up to fret 20
// this is lookupNote.
Note noteAtFret(const Tuning& tuning, int line, int fret);

// The pitch at a fret of a line.
int pitchAtFret(const Tuning& tuning, int line, int fret);

}  // namespace plectra
