// libsndfile writing a 16-bit PCM WAV into a growing byte buffer through its virtual I/O.
#include "platform/sound/wav_file_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace plectra {

namespace {

// A byte buffer with a position, as libsndfile's virtual I/O reads, writes and seeks it.
struct MemoryFile {
    std::string bytes;
    sf_count_t position = 0;
};

// The buffer behind libsndfile's user pointer.
MemoryFile& fileOf(void* user) {
    return *static_cast<MemoryFile*>(user);
}

// The buffer's length in bytes.
sf_count_t memoryLength(void* user) {
    return static_cast<sf_count_t>(fileOf(user).bytes.size());
}

// Moves the position; a position before the start is refused.
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    MemoryFile& file = fileOf(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file.position;
    if (whence == SEEK_END) base = static_cast<sf_count_t>(file.bytes.size());
    if (base + offset < 0) return -1;
    file.position = base + offset;
    return file.position;
}

// Reads from the position up to the end of the buffer.
sf_count_t memoryRead(void* destination, sf_count_t count, void* user) {
    MemoryFile& file = fileOf(user);
    const auto size = static_cast<sf_count_t>(file.bytes.size());
    const sf_count_t available = std::max<sf_count_t>(0, std::min(count, size - file.position));
    std::memcpy(destination, file.bytes.data() + file.position, static_cast<size_t>(available));
    file.position += available;
    return available;
}

// Writes at the position, growing the buffer (with zeros over any gap) as needed.
sf_count_t memoryWrite(const void* source, sf_count_t count, void* user) {
    MemoryFile& file = fileOf(user);
    const auto end = static_cast<std::size_t>(file.position + count);
    if (end > file.bytes.size()) file.bytes.resize(end, '\0');
    std::memcpy(file.bytes.data() + file.position, source, static_cast<size_t>(count));
    file.position += count;
    return count;
}

// The position.
sf_count_t memoryTell(void* user) {
    return fileOf(user).position;
}

}  // namespace

std::optional<std::string> WavFileWriter::encodeStream(std::int64_t count, int rate,
                                                       const SampleProducer& produce,
                                                       std::string& error) {
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile file;
    // The whole file in one piece: a header of 44 bytes and two bytes a sample (some room to
    // spare for any longer header).
    file.bytes.reserve(static_cast<std::size_t>(2 * std::max<std::int64_t>(0, count) + 1024));
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sound == nullptr) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    bool written = true;
    produce([&](std::span<const std::int16_t> block) {
        if (!written || block.empty()) return;
        const auto size = static_cast<sf_count_t>(block.size());
        if (sf_write_short(sound, block.data(), size) != size) {
            error = sf_strerror(sound);
            written = false;
        }
    });
    const int closed = sf_close(sound);
    if (!written) return std::nullopt;
    if (closed != 0) {
        error = sf_error_number(closed);
        return std::nullopt;
    }
    return std::move(file.bytes);
}

}  // namespace plectra
