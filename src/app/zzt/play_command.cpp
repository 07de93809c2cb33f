// play: the music as ZZT sounds it, through the sound device. On a terminal one status line is
// redrawn as it plays: the line being played with the current note marked, and the time played
// of the total. Ctrl-C stops it at once, the sound off.
#include <algorithm>
#include <ostream>

#include "app/zzt/commands.h"
#include "app/zzt/sound_commands.h"
#include "files/sound_player.h"
#include "tune/play_status.h"
#include "tune/zzt_render.h"

namespace plectra::zzt {

namespace {

// The exit status after Ctrl-C, as a shell reports a program ended by SIGINT.
constexpr int kExitStopped = 130;

// Printable ASCII of a name given by the user, for a message on a terminal.
std::string printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    }
    return text;
}

// The status line on the terminal, redrawn after a carriage return whenever it changes.
class PlayDisplay {
  public:
    PlayDisplay(const SoundedMusic& music, std::ostream& out) : music_(music), out_(out) {}

    // Shows where the sound is after this many samples.
    void show(std::int64_t heard) {
        const std::string text = statusAt(heard);
        if (text == shown_) return;
        shown_ = text;
        out_ << '\r' << text << std::flush;
    }

    // Leaves the status line, so that what comes next starts on a line of its own.
    void close() {
        if (!shown_.empty()) out_ << '\n' << std::flush;
    }

  private:
    // The status line after this many samples: the last sound begun and the time.
    std::string statusAt(std::int64_t heard) const {
        const std::vector<std::int64_t>& starts = music_.starts;
        const std::vector<SoundSource>& sources = music_.sounding.sources;
        if (sources.empty()) return {};
        // The last sound that has started (a sound of no length is passed over).
        const auto after = std::upper_bound(starts.begin(), starts.end() - 1, heard);
        const auto sound = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
            after - starts.begin() - 1, 0, static_cast<std::ptrdiff_t>(sources.size()) - 1));
        const SoundSource& source = sources[sound];
        PlayStatus status;
        status.music = music_.lines[source.line].music;
        status.noteBegin = source.begin;
        status.noteEnd = source.end;
        status.line = static_cast<int>(source.line) + 1;
        status.lines = static_cast<int>(music_.lines.size());
        status.playedSeconds = static_cast<double>(std::min(heard, starts.back())) / music_.rate;
        status.totalSeconds = static_cast<double>(starts.back()) / music_.rate;
        return playStatusLine(status);
    }

    const SoundedMusic& music_;
    std::ostream& out_;
    std::string shown_;
};

}  // namespace

int runPlay(const CommandLine& line, CommandContext& context) {
    if (context.sound == nullptr) {
        context.err << kProgramName << ": play has no sound system here\n";
        return kExitProblem;
    }
    SoundSystem& sound = *context.sound;
    const SoundOutcome sounded = soundInput(line, context);
    if (!sounded.music) return sounded.status;
    const SoundedMusic& music = *sounded.music;
    const std::vector<std::int16_t> samples =
        renderSounds(music.sounding.sounds, music.drums, music.rate);

    const std::string device = line.value(kDeviceOption.name).value_or("default");
    std::string error;
    const std::unique_ptr<SoundOutput> output = sound.openDevice(device, music.rate, error);
    if (!output) {
        context.err << kProgramName << ": no sound device \"" << printable(device)
                    << "\": " << printable(error) << "\n";
        return kExitProblem;
    }
    const std::unique_ptr<StopRequest> stop = sound.catchStop();
    const bool onTerminal = sound.standardOutputIsTerminal();
    PlayDisplay display(music, context.out);
    const PlayEnd end = playSamples(samples, music.rate, *output, *stop, [&](std::int64_t heard) {
        if (onTerminal) display.show(heard);
    });
    display.close();
    switch (end) {
        case PlayEnd::finished: return kExitOk;
        case PlayEnd::stopped: context.err << kProgramName << ": stopped\n"; return kExitStopped;
        case PlayEnd::failed: break;
    }
    context.err << kProgramName << ": the sound device failed: " << printable(output->error())
                << "\n";
    return kExitProblem;
}

}  // namespace plectra::zzt
