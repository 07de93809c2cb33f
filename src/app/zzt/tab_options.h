// The options of import and tab, the commands between ordinary ASCII guitar tab and ZZT music.
#pragma once

#include "app/zzt/command_line.h"

namespace plectra::zzt {

inline constexpr OptionSpec kChordsOption{"--chords", "top|bottom|arpeggio",
                                          "a chord as its highest note (default), its lowest, "
                                          "or all, low to high"};
inline constexpr OptionSpec kSpacingOption{"--spacing", "",
                                           "read the spacing as rhythm: the smallest gap a t (or "
                                           "the --length letter)"};
inline constexpr OptionSpec kZzmOption{"--zzm", "NAME", "write a ZZM music file (with --title)"};
inline constexpr OptionSpec kTuneOption{"--tune", "NAME",
                                        "write a Plectra tune file, as if the notes were typed"};
inline constexpr OptionSpec kCrlfOption{"--crlf", "", "end the lines with CR LF instead of LF"};

}  // namespace plectra::zzt
