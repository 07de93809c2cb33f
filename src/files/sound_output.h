// What the music tools need from the system to be heard and recorded: a sound device that
// plays 16-bit mono samples, a request to stop (Ctrl-C), an encoder of WAV files, and the
// system that hands them out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace plectra {

// A sound device opened for 16-bit mono samples at one rate.
class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    // Queues the samples, waiting while the device's buffer is full; false on a failure.
    virtual bool write(std::span<const std::int16_t> samples) = 0;
    // How many of the queued samples have not sounded yet.
    virtual std::int64_t unplayed() = 0;
    // Waits a moment (about a hundredth of a second) while the device plays on.
    virtual void waitAMoment() = 0;
    // Lets every queued sample sound, then returns; false on a failure.
    virtual bool finish() = 0;
    // Stops at once: the queued samples are dropped and the sound goes off.
    virtual void stop() = 0;
    // The last failure in a few words.
    virtual std::string error() const = 0;
};

// Whether the user has asked the program to stop (Ctrl-C).
class StopRequest {
  public:
    virtual ~StopRequest() = default;
    virtual bool requested() = 0;
};

// Takes samples a block at a time.
using SampleWriter = std::function<void(std::span<const std::int16_t> block)>;
// Hands its samples, in order and a block at a time, to the writer it is given.
using SampleProducer = std::function<void(const SampleWriter& writer)>;

// Encodes samples as a sound file.
class WavEncoder {
  public:
    virtual ~WavEncoder() = default;
    // The bytes of a 16-bit mono WAV file at rate of the samples that produce hands on (about
    // count of them, for the room to set aside); nullopt, with the reason in error, when they
    // cannot be encoded.
    virtual std::optional<std::string> encodeStream(std::int64_t count, int rate,
                                                    const SampleProducer& produce,
                                                    std::string& error) = 0;
    // The same for samples held together.
    std::optional<std::string> encode(std::span<const std::int16_t> samples, int rate,
                                      std::string& error) {
        return encodeStream(
            static_cast<std::int64_t>(samples.size()), rate,
            [samples](const SampleWriter& writer) { writer(samples); }, error);
    }
};

// What the music tools need of the system to be heard and recorded, handed to them by main.
class SoundSystem {
  public:
    virtual ~SoundSystem() = default;
    virtual WavEncoder& wavEncoder() = 0;
    // Opens the named sound device for 16-bit mono samples at rate; nullptr, with the reason in
    // error, when there is no such device or it cannot play them.
    virtual std::unique_ptr<SoundOutput> openDevice(const std::string& device, int rate,
                                                    std::string& error) = 0;
    // Catches Ctrl-C for as long as the request lives.
    virtual std::unique_ptr<StopRequest> catchStop() = 0;
    // Whether standard output is a terminal, where a status line can be redrawn.
    virtual bool standardOutputIsTerminal() = 0;
};

}  // namespace plectra
