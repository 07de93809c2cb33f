// The ZZM writer.
#include "files/zzm_file.h"

namespace plectra {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Adds a line and its line end.
void addLine(std::string& text, std::string_view line) {
    text += line;
    text += kLineEnd;
}

}  // namespace

bool isZzmTitle(std::string_view title) {
    // An empty title and one of spaces alone both give npos here, so both are refused.
    if (title.find_first_not_of(' ') == std::string_view::npos) return false;
    for (char c : title) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

// Titles and music lines go in unchanged, so a line break inside one would split its line.
std::string zzmFileText(std::string_view collectionTitle, const std::vector<ZzmSong>& songs) {
    std::string text;
    addLine(text, "; ZZT Music File v1.0");
    addLine(text, "; $TITLE " + std::string(collectionTitle));
    addLine(text, "; $SONGS BEGIN");
    for (std::size_t i = 0; i < songs.size(); ++i) {
        // Index 0 gives "1", and the title line and the song line share that number.
        const std::string number = std::to_string(i + 1);
        addLine(text, "; $SONG TITLE " + number + " " + songs[i].title);
        addLine(text, "; $SONG " + number);
        for (const std::string& line : songs[i].lines) addLine(text, line);
        addLine(text, "; $SONG ENDS");
    }
    addLine(text, "; $SONGS END");
    addLine(text, "; $EOF");
    return text;
}

}  // namespace plectra
