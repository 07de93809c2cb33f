// The notes of a tab as a tune's notes: the chord's note, the lengths, the code text.
#include "tune/tab_music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "tune/code_octave.h"
#include "tune/note_table.h"

namespace plectra {

namespace {

struct LetterTicks {
    char letter;
    int ticks;
};
constexpr std::array<LetterTicks, 6> kDurations = {
    {{'t', 1}, {'s', 2}, {'i', 4}, {'q', 8}, {'h', 16}, {'w', 32}}};

// Lower notes first; a unison in the order of the lines, lower string first.
bool playedBefore(const TabNote& a, const TabNote& b) {
    if (a.pitch != b.pitch) return a.pitch < b.pitch;
    return a.line > b.line;
}

// The smallest spacing between two moments of a system, or nothing when no system has two.
std::optional<int> smallestSpacing(const std::vector<TabMoment>& moments) {
    std::optional<int> smallest;
    for (const TabMoment& moment : moments) {
        if (moment.columnsToNext > 0 && (!smallest || moment.columnsToNext < *smallest)) {
            smallest = moment.columnsToNext;
        }
    }
    return smallest;
}

// The base length doubled as often as the spacing is the smallest one doubled, to the nearest
// doubling, and at most a w.
int ticksOfSpacing(int columns, int smallest, int baseTicks) {
    const double doublings = std::log2(static_cast<double>(columns) / smallest);
    int ticks = baseTicks;
    for (long step = std::lround(doublings); step > 0 && ticks < kLongestTicks; --step) ticks *= 2;
    return ticks;
}

}  // namespace

std::vector<TabNote> notesPlayed(const TabMoment& moment, ChordChoice choice) {
    if (moment.notes.empty()) return {};
    std::vector<TabNote> notes = moment.notes;
    std::stable_sort(notes.begin(), notes.end(), playedBefore);
    switch (choice) {
        case ChordChoice::top: return {notes.back()};
        case ChordChoice::bottom: return {notes.front()};
        case ChordChoice::arpeggio: break;
    }
    return notes;
}

std::vector<TuneNote> tuneNotes(const std::vector<TabMoment>& moments, ChordChoice choice,
                                std::optional<int> baseTicks) {
    const std::optional<int> smallest = smallestSpacing(moments);
    std::vector<TuneNote> notes;
    int previousTicks = baseTicks.value_or(0);
    bool previousInSystem = false;
    for (const TabMoment& moment : moments) {
        int ticks = 0;
        if (baseTicks) {
            if (moment.columnsToNext > 0) {
                ticks = ticksOfSpacing(moment.columnsToNext, *smallest, *baseTicks);
            } else {
                ticks = previousInSystem ? previousTicks : *baseTicks;
            }
        }
        const std::vector<TabNote> played = notesPlayed(moment, choice);
        for (std::size_t index = 0; index < played.size(); ++index) {
            const bool last = index + 1 == played.size();
            notes.push_back(TuneNote{played[index], last ? ticks : baseTicks.value_or(0)});
        }
        previousTicks = ticks;
        previousInSystem = moment.columnsToNext > 0;
    }
    return notes;
}

char durationLetter(int ticks) {
    for (const LetterTicks& duration : kDurations) {
        if (duration.ticks == ticks) return duration.letter;
    }
    return 't';
}

std::optional<int> durationOfLetter(char letter) {
    for (const LetterTicks& duration : kDurations) {
        if (duration.letter == letter) return duration.ticks;
    }
    return std::nullopt;
}

std::string codeTextOf(const std::vector<TuneNote>& notes) {
    std::string code;
    int runningOctave = 0;
    int ticksInForce = kShortestTicks;
    for (const TuneNote& tuneNote : notes) {
        if (tuneNote.ticks != 0 && tuneNote.ticks != ticksInForce) {
            code += durationLetter(tuneNote.ticks);
            ticksInForce = tuneNote.ticks;
        }
        const Note note = noteOfPitch(tuneNote.source.pitch);
        code += octaveSigns(runningOctave, note.octave) + note.name;
        runningOctave = octaveAfterNote(note.octave);
    }
    return code;
}

}  // namespace plectra
