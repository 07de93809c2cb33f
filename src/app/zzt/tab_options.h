// The options of import and tab, the commands between ordinary ASCII guitar tab and ZZT music.
#pragma once

#include "app/zzt/command_line.h"

namespace plectra::zzt {

inline constexpr OptionDefinition kChordsOption{"--chords", "HOW",
                                                "a chord as: top (default), bottom or arpeggio"};
inline constexpr OptionDefinition kSpacingOption{"--spacing", "",
                                                 "spacing as rhythm (smallest gap: t or --length)"};
inline constexpr OptionDefinition kZzmOption{"--zzm", "NAME",
                                             "write a ZZM music file (with --title)"};
inline constexpr OptionDefinition kTuneOption{"--tune", "NAME",
                                              "write a tune file as if the notes were typed"};
inline constexpr OptionDefinition kCrlfOption{"--crlf", "", "end the lines with CR LF, not LF"};

}  // namespace plectra::zzt
