// The code export's format, the one place it is written: each line "#PLAY " and its music with
// CR LF, then the "*" end line. Z writes one line of it; plectra-zzt writes split lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plectra {

inline constexpr char kPlayCommand[] = "#PLAY ";
inline constexpr std::size_t kPlayCommandLength = 6;

// One #PLAY line of the music, without its line end.
std::string playLine(std::string_view music);

// The music lines as a code export: each a #PLAY line with CR LF, and the "*" end line unless
// it is left out.
std::string codeExportText(const std::vector<std::string>& music, bool endLine);

}  // namespace plectra
