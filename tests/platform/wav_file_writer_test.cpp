// WAV encoding through libsndfile, read back by libsndfile from the bytes.
#include "platform/sound/wav_file_writer.h"

#include <sndfile.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace plectra {
namespace {

// Tests encode 16-bit samples to a WAV byte string and check it in two ways: directly on the
// bytes, and by decoding it again. For the second way, readWav puts the bytes in a temporary file,
// opens that with libsndfile and returns the format and samples in a ReadBack. Encoding failures
// arrive as an empty optional plus an error text, so tests check the optional before dereferencing
// it.
struct ReadBack {
    SF_INFO info{};
    std::vector<std::int16_t> samples;
};

// Reads a WAV file's format and samples with libsndfile.
ReadBack readWav(const std::string& bytes) {
    // The process id keeps test processes running at once apart; calls within one process reuse
    // the name, so they must not overlap.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("plectra-wav-test-" + std::to_string(::getpid()) + ".wav");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before sf_open reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    ReadBack back;
    SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &back.info);
    EXPECT_NE(sound, nullptr) << sf_strerror(nullptr);
    if (sound != nullptr) {
        // One sample per frame holds only for mono; sf_read_short counts single samples, not
        // frames.
        back.samples.resize(static_cast<std::size_t>(back.info.frames));
        EXPECT_EQ(sf_read_short(sound, back.samples.data(), back.info.frames), back.info.frames);
        sf_close(sound);
    }
    std::filesystem::remove(path);
    return back;
}

TEST(WavFileWriter, Writes16BitMonoPcmWavAtTheRate) {
    std::vector<std::int16_t> samples;
    // The cast wraps past 32767: i = 1426 gives 32762, and i = 1427 gives 32799, stored as -32737.
    for (int i = 0; i < 10000; ++i) samples.push_back(static_cast<std::int16_t>(i * 37 - 20000));
    samples.push_back(32767);
    samples.push_back(-32768);
    for (int rate : {8000, 44100, 96000}) {
        WavFileWriter writer;
        std::string error;
        const auto bytes = writer.encode(samples, rate, error);
        ASSERT_TRUE(bytes.has_value()) << error;
        ASSERT_GE(bytes->size(), 44u);
        EXPECT_EQ(bytes->substr(0, 4), "RIFF");
        EXPECT_EQ(bytes->substr(8, 4), "WAVE");
        const ReadBack back = readWav(*bytes);
        EXPECT_EQ(back.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(back.info.channels, 1);
        EXPECT_EQ(back.info.samplerate, rate);
        EXPECT_EQ(back.samples, samples);
    }
}

TEST(WavFileWriter, HoldsTheExactSampleBytesAfterTheHeader) {
    const std::vector<std::int16_t> samples = {1, -2, 258, -32768};
    std::string error;
    const auto bytes = WavFileWriter().encode(samples, 44100, error);
    ASSERT_TRUE(bytes.has_value()) << error;
    // The samples are the last bytes of the file, little-endian, after the "data" chunk header.
    const std::size_t data = bytes->rfind("data");
    ASSERT_NE(data, std::string::npos);
    // Skips the four-byte id and the four-byte chunk length.
    const std::string tail = bytes->substr(data + 8);
    // The explicit length 8 is needed because the literal contains zero bytes. For instance, 258
    // is 0x0102, stored as 02 01.
    EXPECT_EQ(tail, std::string("\x01\x00\xfe\xff\x02\x01\x00\x80", 8));
}

TEST(WavFileWriter, SamplesHandedOnInBlocksMakeOneFile) {
    std::vector<std::int16_t> all;
    std::string error;
    const auto bytes = WavFileWriter().encodeStream(
        3000, 22050,
        [&all](const SampleWriter& writer) {
            for (int block = 0; block < 7; ++block) {
                // Block sizes run 0, 97, up to 582, so the first block handed on is empty and the
                // total is 2037 samples.
                std::vector<std::int16_t> samples(static_cast<std::size_t>(block * 97));
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    // Value ranges of different blocks don't overlap, so a lost or swapped block
                    // shows up in the comparison.
                    samples[i] = static_cast<std::int16_t>(block * 1000 - static_cast<int>(i));
                }
                all.insert(all.end(), samples.begin(), samples.end());
                writer(samples);
            }
        },
        error);
    ASSERT_TRUE(bytes.has_value()) << error;
    const ReadBack back = readWav(*bytes);
    EXPECT_EQ(back.info.samplerate, 22050);
    EXPECT_EQ(back.samples, all);
}

TEST(WavFileWriter, AnEmptyTuneIsAValidEmptyFile) {
    std::string error;
    const auto bytes = WavFileWriter().encode({}, 44100, error);
    ASSERT_TRUE(bytes.has_value()) << error;
    const ReadBack back = readWav(*bytes);
    EXPECT_EQ(back.info.frames, 0);
    EXPECT_EQ(back.info.samplerate, 44100);
}

TEST(WavFileWriter, ARateTheFormatCannotHoldIsAnError) {
    std::string error;
    EXPECT_FALSE(WavFileWriter().encode(std::vector<std::int16_t>{1, 2}, 0, error).has_value());
    // A failure must also leave a message, not just an empty result.
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace plectra
