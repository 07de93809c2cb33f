// The pitches ZZT gives its sounds: the frequency table of its notes, the PC speaker's timer
// that turns a frequency into the pitch really heard, and the tables of its ten drums.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace plectra {

// The PC timer's input clock in Hz; the speaker's pitch is this divided by a whole number.
inline constexpr int kPcTimerHz = 1193182;
// The timer counts this many input cycles per tick of ZZT's sound clock (about 18.2 Hz).
inline constexpr int kTimerCyclesPerTick = 65536;
// Drums are the queue entries 240 + the drum's digit.
inline constexpr int kFirstDrumNote = 240;
inline constexpr int kDrumCount = 10;

// The frequency in Hz that ZZT's table holds for a queue note (octave x 16 + semitone, octaves 1
// to 6, semitones 0 to 11); 0 for an entry the table leaves empty, a rest or a drum.
int zztNoteFrequency(int note);

// The pitch the PC speaker really sounds for a frequency: the timer divides its clock by the
// whole number kPcTimerHz / frequency. 0 for a frequency that is not above 0.
double speakerPitch(int frequency);

// The frequencies (Hz) of each drum's steps, one millisecond each. The random drums (4, 5, 8
// and 9) are drawn once, when the tables are made.
struct DrumTables {
    std::array<std::vector<int>, kDrumCount> steps;
};

// Makes the drum tables; the random steps come from a generator started with the seed, so the
// same seed always gives the same drums.
DrumTables makeDrumTables(std::uint32_t seed);

}  // namespace plectra
