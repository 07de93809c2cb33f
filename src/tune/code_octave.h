// How far ZZT's octave has moved once it has played a code text.
//
// A code text starts with no sign, so its octave number 0 is ZZT's octave 3, where every #PLAY
// line starts. ZZT plays octaves 1 to 6 only: a "+" at octave 6 or a "-" at octave 1 is lost.
#pragma once

#include <string>
#include <string_view>

namespace plectra {

// ZZT's octave 6, the highest it plays, as an octave number. A note of octave number 4 (line A,
// fret 20) is heard there, one octave low.
inline constexpr int kHighestPlayedOctave = 3;
// ZZT's octave 1, the lowest it plays, as an octave number.
inline constexpr int kLowestPlayedOctave = -2;

// The octave number that ZZT has reached after playing the code text: its "+" and "-" signs
// counted from 0, each one held to -2..3 as ZZT holds its octave to 1..6. Every other character
// leaves the octave alone.
int reachedOctave(std::string_view codeText);

// The "+" signs (going up) or "-" signs (going down) that take a code text counted at one
// octave number to another; none for the same octave.
std::string octaveSigns(int fromOctave, int toOctave);

// The octave number that the note after a note of this octave is counted from: the note's own,
// held to kLowestPlayedOctave..kHighestPlayedOctave, since ZZT plays a note beyond its octaves
// in its highest or lowest one and stays there.
int octaveAfterNote(int noteOctave);

}  // namespace plectra
