// ZZT's parser and queue rule put together for the lines that are sounded.
#include "tune/zzt_sounding.h"

#include <map>

#include "tune/zzt_parse.h"
#include "tune/zzt_queue.h"

namespace plectra {

namespace {

// The number of characters of each sound's text, by where it starts.
std::map<std::size_t, std::size_t> soundLengths(const std::string& music) {
    std::map<std::size_t, std::size_t> lengths;
    // The text is cut whole here, without the 254 character limit. Starts still match those of the
    // limited parse, since tokens are cut from left to right.
    for (const ZztToken& token : tokenizeZztMusic(music)) {
        if (token.kind == ZztTokenKind::sound) lengths[token.position] = token.length;
    }
    return lengths;
}

}  // namespace

ZztSounding soundZztLines(const std::vector<std::string>& musicLines) {
    std::vector<ZztMusic> parsed;
    std::vector<std::size_t> soundsPerLine;
    for (const std::string& music : musicLines) {
        // With the limits applied a line counts at most 127 sounds, or 254 bytes, which is what
        // the queue rule must weigh.
        parsed.push_back(parseZztMusic(music, ZztLimits::applied));
        soundsPerLine.push_back(parsed.back().sounds.size());
    }
    ZztSounding sounding;
    sounding.dropped = queueZztLines(soundsPerLine).dropped;
    for (std::size_t line = 0; line < musicLines.size(); ++line) {
        // A dropped line adds no sounds but keeps its number, so the sources still index
        // musicLines.
        if (sounding.dropped[line]) continue;
        const std::map<std::size_t, std::size_t> lengths = soundLengths(musicLines[line]);
        const ZztMusic& music = parsed[line];
        for (std::size_t k = 0; k < music.sounds.size(); ++k) {
            const std::size_t begin = music.soundPositions[k];
            const auto length = lengths.find(begin);
            sounding.sounds.push_back(music.sounds[k]);
            // The end is exclusive: in "+c#d" the c# gets [1, 3) and the d gets [3, 4).
            sounding.sources.push_back(
                {line, begin, begin + (length != lengths.end() ? length->second : 1)});
        }
    }
    return sounding;
}

}  // namespace plectra
