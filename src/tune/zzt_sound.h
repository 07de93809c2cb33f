// One entry of ZZT's sound queue: what ZZT's music parser makes of a note, a rest or a drum.
#pragma once

namespace plectra {

struct ZztSound {
    int note = 0;  // 0 a rest; octave x 16 + semitone (octave 1..6, semitone 0..12); 240 + d drum d
    int duration = 0;  // in timer ticks of 1,193,182 / 65,536 Hz
    bool operator==(const ZztSound&) const = default;
};

}  // namespace plectra
