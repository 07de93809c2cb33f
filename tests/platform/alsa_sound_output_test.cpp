// Playback through the real libasound, on private configurations given to ALSA through its own
// ALSA_CONFIG_PATH: a default device that is ALSA's file plugin over its null device records
// exactly what was played; a configuration without any device leaves nothing to open.
#include "platform/sound/alsa_sound_output.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace plectra {
namespace {

namespace fs = std::filesystem;

class AlsaSoundOutputTest : public ::testing::Test {
  protected:
    AlsaSoundOutputTest()
        : directory_(fs::temp_directory_path() /
                     ("plectra-alsa-test-" + std::to_string(::getpid()))) {
        fs::create_directories(directory_);
    }
    ~AlsaSoundOutputTest() override {
        unsetenv("ALSA_CONFIG_PATH");
        snd_config_update_free_global();
        fs::remove_all(directory_);
    }

    // Makes ALSA read only this configuration from now on.
    void useConfiguration(const std::string& text) {
        const fs::path path = directory_ / "asound.conf";
        std::ofstream(path) << text;
        setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
        snd_config_update_free_global();
    }

    // A default device that records raw samples into the file.
    void useRecordingDevice() {
        useConfiguration("pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" +
                         recording().string() + "\"\n  format \"raw\"\n}\n");
    }

    fs::path recording() const { return directory_ / "recorded.raw"; }

    // The recorded file as 16-bit samples.
    std::vector<std::int16_t> recorded() const {
        std::ifstream in(recording(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::int16_t> samples(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto low = static_cast<unsigned char>(bytes[2 * i]);
            const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
            samples[i] = static_cast<std::int16_t>(low | (high << 8));
        }
        return samples;
    }

  private:
    fs::path directory_;
};

std::vector<std::int16_t> testSamples(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>((i * 7919) % 65536 - 32768);
    }
    return samples;
}

TEST_F(AlsaSoundOutputTest, TheDeviceReceivesExactlyTheSamplesWritten) {
    useRecordingDevice();
    // Lengths that fill no whole period of the device, written in pieces of odd sizes.
    for (std::size_t count : {1u, 1000u, 44101u, 100003u}) {
        fs::remove(recording());
        const std::vector<std::int16_t> samples = testSamples(count);
        std::string error;
        {
            auto output = AlsaSoundOutput::open("default", 44100, error);
            ASSERT_NE(output, nullptr) << error;
            std::span<const std::int16_t> rest(samples);
            while (!rest.empty()) {
                const std::size_t piece = std::min<std::size_t>(rest.size(), 1237);
                ASSERT_TRUE(output->write(rest.first(piece))) << output->error();
                rest = rest.subspan(piece);
            }
            ASSERT_TRUE(output->finish()) << output->error();
        }
        EXPECT_EQ(recorded(), samples) << count << " samples";
    }
}

TEST_F(AlsaSoundOutputTest, NoDeviceToOpenIsAnErrorInAFewWords) {
    useConfiguration("# no devices at all\n");
    std::string error;
    EXPECT_EQ(AlsaSoundOutput::open("default", 44100, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST_F(AlsaSoundOutputTest, AnUnknownDeviceNameIsAnError) {
    useRecordingDevice();
    std::string error;
    EXPECT_EQ(AlsaSoundOutput::open("no_such_device_here", 44100, error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace plectra
