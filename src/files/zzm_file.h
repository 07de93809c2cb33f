// The ZZM music file (version 1.0) that ZZT's world editors import and ZZM players play: plain
// text with CR LF, its structure in "; $KEYWORD" comment lines, each music line a #play line
// without the command word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plectra {

struct ZzmSong {
    std::string title;
    std::vector<std::string> lines;  // music texts, without "#play "
};

// Whether a title can stand in a ZZM comment line: not empty, on one line.
bool isZzmTitle(std::string_view title);

// The whole file for a collection of songs, numbered from 1 in the order given.
std::string zzmFileText(std::string_view collectionTitle, const std::vector<ZzmSong>& songs);

}  // namespace plectra
