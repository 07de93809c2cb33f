// Shared pieces of the wav and play tests: a reader of WAV files that follows the RIFF format
// itself (not libsndfile, which writes them), and a sound system whose device records what it
// is given, whose Ctrl-C comes when the test says, and whose standard output is a terminal or
// not.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/sound_output.h"
#include "platform/sound/wav_file_writer.h"

namespace plectra::soundtest {

struct Wav {
    int format = 0;  // 1 for PCM
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

inline std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The fmt and data chunks of a RIFF WAVE file; nullopt when it is not one.
inline std::optional<Wav> readWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    if (littleEndian(bytes, 4, 4) != bytes.size() - 8) return std::nullopt;
    Wav wav;
    bool haveFormat = false;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt ") {
            wav.format = static_cast<int>(littleEndian(bytes, body, 2));
            wav.channels = static_cast<int>(littleEndian(bytes, body + 2, 2));
            wav.rate = static_cast<int>(littleEndian(bytes, body + 4, 4));
            wav.bits = static_cast<int>(littleEndian(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(littleEndian(bytes, body + i, 2)));
            }
            haveData = true;
        }
        at = body + size + (size % 2);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return wav;
}

// What the pretend device was given and how it was used.
struct DeviceLog {
    std::string device;
    int rate = 0;
    std::vector<std::int16_t> samples;
    bool stopped = false;
    bool finished = false;
    int looksAtStop = 0;
};

class RecordingOutput : public SoundOutput {
  public:
    explicit RecordingOutput(DeviceLog& log) : log_(log) {}
    bool write(std::span<const std::int16_t> samples) override {
        if (log_.stopped) return false;
        log_.samples.insert(log_.samples.end(), samples.begin(), samples.end());
        return true;
    }
    std::int64_t unplayed() override { return 0; }
    void waitAMoment() override {}
    bool finish() override {
        log_.finished = true;
        return true;
    }
    void stop() override { log_.stopped = true; }
    std::string error() const override { return "recording failed"; }

  private:
    DeviceLog& log_;
};

// Ctrl-C on the given look (never when negative).
class StopOnLook : public StopRequest {
  public:
    StopOnLook(DeviceLog& log, int look) : log_(log), look_(look) {}
    bool requested() override { return look_ >= 0 && log_.looksAtStop++ >= look_; }

  private:
    DeviceLog& log_;
    int look_;
};

class TestSoundSystem : public SoundSystem {
  public:
    WavEncoder& wavEncoder() override { return encoder; }
    std::unique_ptr<SoundOutput> openDevice(const std::string& device, int rate,
                                            std::string& error) override {
        log.device = device;
        log.rate = rate;
        if (noDevice) {
            error = "no such device";
            return nullptr;
        }
        return std::make_unique<RecordingOutput>(log);
    }
    std::unique_ptr<StopRequest> catchStop() override {
        return std::make_unique<StopOnLook>(log, stopOnLook);
    }
    bool standardOutputIsTerminal() override { return terminal; }

    WavFileWriter encoder;
    DeviceLog log;
    bool noDevice = false;
    bool terminal = false;
    int stopOnLook = -1;
};

}  // namespace plectra::soundtest
