// The play loop on a pretend device with a buffer that plays a hundredth of a second per moment
// waited: every sample reaches it in order, a stop is acted on at once, failures are reported.
#include "files/sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace plectra {
namespace {

constexpr int kRate = 8000;

// A device with a buffer of capacity samples: writing into a full buffer first plays what
// makes room, as a blocking write waits for the device.
class PretendOutput : public SoundOutput {
  public:
    explicit PretendOutput(std::int64_t capacity) : capacity_(capacity) {}

    bool write(std::span<const std::int16_t> samples) override {
        ++writes;
        if (failWriteAt >= 0 && writes > failWriteAt) return false;
        if (stopped) return false;
        received.insert(received.end(), samples.begin(), samples.end());
        queued_ += static_cast<std::int64_t>(samples.size());
        if (queued_ > capacity_) queued_ = capacity_;
        return true;
    }
    std::int64_t unplayed() override { return queued_; }
    void waitAMoment() override {
        ++moments;
        queued_ = std::max<std::int64_t>(0, queued_ - kRate / 100);
    }
    bool finish() override {
        ++finishes;
        unplayedAtFinish = queued_;
        queued_ = 0;
        return finishWorks;
    }
    void stop() override {
        stopped = true;
        queued_ = 0;
    }
    std::string error() const override { return "pretend failure"; }

    std::vector<std::int16_t> received;
    int writes = 0;
    int failWriteAt = -1;  // the writes after this many fail
    int moments = 0;
    int finishes = 0;
    std::int64_t unplayedAtFinish = -1;
    bool finishWorks = true;
    bool stopped = false;

  private:
    std::int64_t capacity_;
    std::int64_t queued_ = 0;
};

// A stop that comes at the given look (never when negative).
class StopAt : public StopRequest {
  public:
    explicit StopAt(int look) : look_(look) {}
    bool requested() override { return look_ >= 0 && looks_++ >= look_; }

  private:
    int look_;
    int looks_ = 0;
};

std::vector<std::int16_t> ramp(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    std::iota(samples.begin(), samples.end(), std::int16_t{-3000});
    return samples;
}

struct PlayRun {
    PlayEnd end;
    std::vector<std::int64_t> heard;
};

PlayRun play(const std::vector<std::int16_t>& samples, PretendOutput& output, StopRequest&& stop) {
    PlayRun run{};
    run.end = playSamples(samples, kRate, output, stop,
                          [&](std::int64_t heard) { run.heard.push_back(heard); });
    return run;
}

TEST(PlaySamples, EverySampleReachesTheDeviceInOrderAndIsWaitedFor) {
    for (std::size_t count : {0u, 1u, 79u, 80u, 81u, 5000u}) {
        PretendOutput output(800);
        const std::vector<std::int16_t> samples = ramp(count);
        const PlayRun run = play(samples, output, StopAt(-1));
        EXPECT_EQ(run.end, PlayEnd::finished);
        EXPECT_EQ(output.received, samples);
        EXPECT_EQ(output.finishes, 1);
        EXPECT_FALSE(output.stopped);
        // Pieces of a hundredth of a second.
        EXPECT_EQ(output.writes, static_cast<int>((count + 79) / 80));
        ASSERT_FALSE(run.heard.empty());
        EXPECT_EQ(run.heard.back(), static_cast<std::int64_t>(count));
        EXPECT_TRUE(std::is_sorted(run.heard.begin(), run.heard.end()));
        for (std::int64_t heard : run.heard) EXPECT_GE(heard, 0);
    }
}

TEST(PlaySamples, TheTailThatTheDeviceHoldsIsWaitedForInMoments) {
    PretendOutput output(800);
    const PlayRun run = play(ramp(4000), output, StopAt(-1));
    EXPECT_EQ(run.end, PlayEnd::finished);
    // 800 samples, 80 a moment, down to the last two pieces (160 samples).
    EXPECT_EQ(output.moments, 8);
    // The device plays the last of it out by itself, before it could run dry.
    EXPECT_EQ(output.unplayedAtFinish, 160);
    // What was heard rose through the tail.
    EXPECT_NE(std::find(run.heard.begin(), run.heard.end(), 3200), run.heard.end());
}

TEST(PlaySamples, AStopWhileWritingSilencesAtOnceAndWritesNoMore) {
    PretendOutput output(800);
    const PlayRun run = play(ramp(8000), output, StopAt(5));
    EXPECT_EQ(run.end, PlayEnd::stopped);
    EXPECT_TRUE(output.stopped);
    EXPECT_EQ(output.writes, 5);
    EXPECT_EQ(output.finishes, 0);
}

TEST(PlaySamples, AStopWhileTheTailPlaysSilencesAtOnce) {
    PretendOutput output(800);
    // 10 pieces written (10 looks), then 3 moments of the tail.
    const PlayRun run = play(ramp(800), output, StopAt(13));
    EXPECT_EQ(run.end, PlayEnd::stopped);
    EXPECT_TRUE(output.stopped);
    EXPECT_EQ(output.moments, 3);
    EXPECT_EQ(output.finishes, 0);
}

TEST(PlaySamples, AFailingDeviceEndsThePlay) {
    PretendOutput output(800);
    output.failWriteAt = 3;
    EXPECT_EQ(play(ramp(8000), output, StopAt(-1)).end, PlayEnd::failed);
    EXPECT_EQ(output.writes, 4);
    EXPECT_EQ(output.finishes, 0);

    PretendOutput finishing(800);
    finishing.finishWorks = false;
    EXPECT_EQ(play(ramp(100), finishing, StopAt(-1)).end, PlayEnd::failed);
}

}  // namespace
}  // namespace plectra
