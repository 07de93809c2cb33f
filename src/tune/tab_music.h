// From the notes of a tab to the notes of a tune: which note of a chord is played, how long
// each note lasts when the tab's spacing is read as rhythm, and the code text of the notes by
// the editor's own octave rule.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plectra {

// One fret read from a tab.
struct TabNote {
    int line = 0;       // 1 (the top line, the highest string) to 6
    int fret = 0;       // 0 to 24
    int pitch = 0;      // as openStringPitch counts pitches
    int inputLine = 0;  // the line of the input it stands on, from 1
    bool operator==(const TabNote&) const = default;
};

// The frets that stand in one column of a tab, struck together.
struct TabMoment {
    std::vector<TabNote> notes;
    // Columns to the next moment of the same system, bar lines not counted; 0 for the last
    // moment of its system, whose spacing says nothing.
    int columnsToNext = 0;
};

enum class ChordChoice {
    top,       // the highest note
    bottom,    // the lowest note
    arpeggio,  // every note, lowest first
};

// The durations of ZZT's letters t s i q h w, in timer ticks.
inline constexpr int kShortestTicks = 1;
inline constexpr int kLongestTicks = 32;

// One note of the tune: its pitch and, when the tab's spacing is read, its length in ticks.
struct TuneNote {
    TabNote source;
    int ticks = 0;  // 0: no length of its own (the code text gives none)
};

// The notes that a moment is played as, in the order they are played.
std::vector<TabNote> notesPlayed(const TabMoment& moment, ChordChoice choice);

// The tune's notes, moment after moment. With a base length (ticks of one of t s i q h w), the
// smallest spacing in the tab is that length and every other spacing the nearest doubling of
// it, up to a w; the last moment of a system lasts as long as the one before it. An arpeggio's
// notes take the base length, but its last note the length of its moment.
std::vector<TuneNote> tuneNotes(const std::vector<TabMoment>& moments, ChordChoice choice,
                                std::optional<int> baseTicks);

// The ZZT letter of a length of 1, 2, 4, 8, 16 or 32 ticks.
char durationLetter(int ticks);
// The ticks of a letter t s i q h w; nothing for another character.
std::optional<int> durationOfLetter(char letter);

// The code text of the notes: each note's name with the "+" or "-" signs from the octave the
// text has reached, as the editor writes a typed note, and a duration letter wherever a note's
// length differs from the one in force (ZZT starts each line at a t).
std::string codeTextOf(const std::vector<TuneNote>& notes);

}  // namespace plectra
