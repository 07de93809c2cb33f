"""plectra-zzt wav and play, the real binary on the real libsndfile and ALSA.

argv[1]: the plectra binary (plectra-zzt lies beside it); argv[2]: the source tree.

ALSA is given private configurations through its own variable, ALSA_CONFIG_PATH, so no sound
card is needed and nothing of the machine's own configuration is used:

1. A default device that is ALSA's file plugin over its null device: the samples that `play`
   hands to it, as the plugin records them, are exactly the samples of the WAV file that `wav`
   writes of the same music (read here with Python's own wave module), for a code export of
   several lines with random drums (the same --seed), with --length and at another --rate.
2. A configuration without any device, and an unknown --device: one line on standard error,
   exit status 1.
3. In a terminal (tmux): the file plugin writes into a pipe that a reader empties at the
   sound's real rate, so play takes as long as the music. The status line shows the line being
   played with the current note in brackets and the time played of the total; Ctrl-C ends the
   program at once (status 130) and no more sound reaches the device; the terminal's modes are
   as before.
"""

import os
import shlex
import subprocess
import sys
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, Session, checks, main  # noqa: E402

EXPORT = (b"#PLAY g++e-c#+++c---ef\r\n"
          b"#PLAY i0x1245q6789.c3d\r\n"
          b"#PLAY -a!b#c\r\n"
          b"*\r\n")

# Reads stdin at the rate of 16-bit mono samples and writes what it read into a file: a sound
# device that takes as long as the sound. The pipe to it holds 64 KiB, a third of a second at
# 96,000 samples a second: about as much ahead of what is heard as a sound card's buffer.
SLOW_READER = r"""
import signal, sys, time
# A sound card goes on when Ctrl-C is pressed; so does this reader.
signal.signal(signal.SIGINT, signal.SIG_IGN)
out = open(sys.argv[1], "wb", buffering=0)
rate = int(sys.argv[2]) * 2
start, total = time.monotonic(), 0
while True:
    data = sys.stdin.buffer.read1(4096)
    if not data:
        break
    out.write(data)
    total += len(data)
    ahead = total / rate - (time.monotonic() - start)
    if ahead > 0:
        time.sleep(ahead)
"""


def recording_config(path, target):
    """An ALSA configuration whose default device records raw samples into target."""
    with open(path, "w", encoding="utf-8") as config:
        config.write('pcm.!default {\n  type file\n  slave.pcm { type null }\n'
                     '  file "%s"\n  format "raw"\n}\n' % target)
    return path


def wav_frames(path):
    """The sample bytes of a WAV file and its format, read with the wave module."""
    with wave.open(path, "rb") as wav:
        return wav.readframes(wav.getnframes()), (wav.getnchannels(), wav.getsampwidth(),
                                                  wav.getframerate())


def run(args, env=None, cwd=None):
    return subprocess.run(args, capture_output=True, env=env, cwd=cwd, timeout=60)


def check_recorded_equals_wav(zzt, work):
    recorded = os.path.join(work, "recorded.raw")
    env = dict(os.environ, ALSA_CONFIG_PATH=recording_config(os.path.join(work, "rec.conf"),
                                                              recorded))
    cases = [
        ("a code export with random drums", ["TUNE.TXT", "--seed", "12345"], 44100),
        ("--length q", ["TUNE.TXT", "--seed", "7", "--length", "q"], 44100),
        ("--rate 22050", ["--text", "cdefgab+c", "--rate", "22050"], 22050),
    ]
    for name, args, rate in cases:
        if os.path.exists(recorded):
            os.remove(recorded)
        played = run([zzt, "play"] + args, env=env, cwd=work)
        checks.equal(played.returncode, 0, "play, %s: status 0" % name, played.stderr.decode())
        written = run([zzt, "wav"] + args + ["-o", "OUT.WAV"], cwd=work)
        checks.equal(written.returncode, 0, "wav, %s: status 0" % name, written.stderr.decode())
        frames, form = wav_frames(os.path.join(work, "OUT.WAV"))
        checks.equal(form, (1, 2, rate), "wav, %s: 16-bit mono at %d Hz" % (name, rate))
        with open(recorded, "rb") as f:
            got = f.read()
        checks.check(len(frames) > 0, "wav, %s: the file holds samples" % name)
        checks.equal(len(got), len(frames), "play, %s: as many samples as the WAV" % name)
        checks.check(got == frames, "play, %s: the recorded samples are the WAV's" % name)


def check_no_device(zzt, work):
    empty = os.path.join(work, "empty.conf")
    with open(empty, "w", encoding="utf-8") as config:
        config.write("# no devices\n")
    result = run([zzt, "play", "--text", "cde"], env=dict(os.environ, ALSA_CONFIG_PATH=empty))
    checks.equal(result.returncode, 1, "no sound device: status 1")
    lines = result.stderr.decode().splitlines()
    checks.equal(len(lines), 1, "no sound device: one line", result.stderr.decode())
    checks.check(lines and lines[0].startswith('plectra-zzt: no sound device "default"'),
                 "no sound device: the line says so", result.stderr.decode())
    checks.equal(result.stdout, b"", "no sound device: nothing on standard output")

    env = dict(os.environ, ALSA_CONFIG_PATH=recording_config(
        os.path.join(work, "rec2.conf"), os.path.join(work, "never.raw")))
    result = run([zzt, "play", "--text", "cde", "--device", "no_such_pcm"], env=env)
    checks.equal(result.returncode, 1, "an unknown --device: status 1")
    checks.equal(len(result.stderr.decode().splitlines()), 1, "an unknown --device: one line",
                 result.stderr.decode())


def check_terminal_and_ctrl_c(zzt, work):
    reader = os.path.join(work, "slow_reader.py")
    with open(reader, "w", encoding="utf-8") as f:
        f.write(SLOW_READER)
    recorded = os.path.join(work, "slow.raw")
    config = os.path.join(work, "slow.conf")
    with open(config, "w", encoding="utf-8") as f:
        f.write('pcm.!default {\n  type file\n  slave.pcm { type null }\n'
                '  file "|%s %s %s 96000"\n  format "raw"\n}\n'
                % (sys.executable, reader, recorded))
    # Ten notes of 32 ticks: 17.6 seconds. The script runs play as a shell at a prompt does,
    # as a job of its own that has the terminal, so that Ctrl-C reaches play alone.
    script = os.path.join(work, "play.sh")
    with open(script, "w", encoding="utf-8") as f:
        f.write("#!/bin/bash\nset -m\n%s play --rate 96000 --text wcdefgabcde\nexit $?\n"
                % shlex.quote(zzt))
    os.chmod(script, 0o755)
    with Session(script, work, "zzt-play", environment={"ALSA_CONFIG_PATH": config}) as session:
        # The status line changes every tenth of a second: it is read as it stands.
        deadline = time.monotonic() + 15
        row = ""
        while time.monotonic() < deadline and "[d]" not in row:
            row = session.capture().text(1)
            time.sleep(0.05)
        checks.check(row.startswith("line 1/1  wc[d]efgabcde"),
                     "tmux: the line being played with the current note marked", row)
        checks.check(row.endswith(" / 0:17.5"), "tmux: the time played of the total", row)
        # The second note sounds from tick 32 to tick 64: 1.76 to 3.51 seconds.
        played = row.split()[-3] if len(row.split()) >= 3 else ""
        seconds = float(played.split(":")[1]) if played.startswith("0:") else -1.0
        checks.check(1.7 <= seconds <= 3.5,
                     "tmux: the time played is where the second note sounds", row)
        session.send_keys("C-c")
        started = time.monotonic()
        status = session.wait_exit(timeout=5)
        waited = time.monotonic() - started
        checks.equal(status, 130, "tmux: Ctrl-C stops play with status 130")
        checks.check(waited < 1.0, "tmux: play ends at once (%.2f s)" % waited)
        size = os.path.getsize(recorded)
        time.sleep(0.5)
        checks.equal(os.path.getsize(recorded), size, "tmux: no sound after the stop")
        checks.check(size < 96000 * 2 * 10, "tmux: the music did not play to its end (%d bytes)"
                     % size)
        checks.equal(session.stty_after(), session.stty_before(), "tmux: terminal modes kept")
        screen = session.capture()
        checks.check("plectra-zzt: stopped" in screen.text(2), "tmux: it says it stopped",
                     screen.dump())


class ZztSoundTest(EndToEndTest):
    """plectra-zzt play and wav: the same samples on a device and in a file; no device; the
    terminal and Ctrl-C while it plays."""

    def test_play_and_wav(self):
        zzt = os.path.join(os.path.dirname(self.binary), "plectra-zzt")
        with open(os.path.join(self.work_dir, "TUNE.TXT"), "wb") as f:
            f.write(EXPORT)
        check_recorded_equals_wav(zzt, self.work_dir)
        check_no_device(zzt, self.work_dir)
        check_terminal_and_ctrl_c(zzt, self.work_dir)


if __name__ == "__main__":
    main()
