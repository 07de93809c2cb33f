// The music that plectra-zzt works on: the #PLAY lines of a code export, the code text of a tune
// file, or a music text given as it is. Anything else is refused with a sentence saying why.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/code_export.h"
#include "files/file_system.h"
#include "tune/tune_state.h"

namespace plectra {

// Inputs larger than this, or with a line longer than kMaxMusicInputLine, are not read: no code
// export or tune file comes near them.
inline constexpr std::size_t kMaxMusicInputBytes = 16u << 20;
inline constexpr std::size_t kMaxMusicInputLine = 65535;

struct MusicLine {
    std::string line;   // the whole #PLAY line, as it stands in a code export
    std::string music;  // what follows "#PLAY "
};

enum class MusicSource { codeExport, tuneFile, text };

struct MusicInput {
    std::vector<MusicLine> lines;
    MusicSource source = MusicSource::text;
    std::string error;  // empty when the input was read; else why it was refused
    std::shared_ptr<const TuneState> tune;  // a tune file's tune, as the editor loads it
    bool ok() const { return error.empty(); }
};

// Reads a code export (its #PLAY lines before the "*" line; CR LF or LF) or a tune file.
MusicInput readMusicBytes(std::string_view bytes);

// One #PLAY line of the music text given.
MusicInput musicFromText(std::string_view music);

// Reads the file at exactly this path (no other file of a similar name), then as
// readMusicBytes.
MusicInput readMusicFile(FileSystem& fileSystem, const std::string& path);

// Reads the stream to its end, then as readMusicBytes.
MusicInput readMusicStream(std::istream& in);

}  // namespace plectra
