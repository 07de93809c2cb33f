// The options of import and tab, the commands between ordinary ASCII guitar tab and ZZT music.
#pragma once

#include "app/zzt/command_line.h"

namespace plectra::zzt {

inline constexpr OptionSpec kChordsOption{"--chords", "HOW",
                                          "a chord as: top (default), bottom or arpeggio"};
inline constexpr OptionSpec kSpacingOption{"--spacing", "",
                                           "spacing as rhythm (smallest gap: t or --length)"};
inline constexpr OptionSpec kZzmOption{"--zzm", "NAME", "write a ZZM music file (with --title)"};
inline constexpr OptionSpec kTuneOption{"--tune", "NAME",
                                        "write a tune file as if the notes were typed"};
inline constexpr OptionSpec kCrlfOption{"--crlf", "", "end the lines with CR LF, not LF"};

}  // namespace plectra::zzt
