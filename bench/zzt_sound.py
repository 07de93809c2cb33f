#!/usr/bin/env python3
"""plectra-zzt wav of one 127-note #PLAY line, timed side by side with sox making the same tones.

The line is 127 notes of one tick each (ZZT's 32nd note): about 7 seconds of music. Both
programs are run as a user runs them, as whole processes from start to finish, one after the
other in each repetition so that both meet the same machine:

  plectra-zzt wav --text LINE -o OUT.WAV
  sox -n -r 44100 -b 16 -c 1 OUT.WAV synth D square F1 : synth D square F2 : ...

sox is given each note's pitch as the PC speaker sounds it (1,193,182 / the whole-number
divisor of ZZT's frequency) and the tick's length D = 65,536 / 1,193,182 s, so that it makes the
same square waves; one command with one effects chain per note is the quickest way a user can
have sox do it. Both files are checked for their length before a time is counted.

plectra-zzt writes a file as every file of the project is written: beside the target, synced
to the disk, renamed over it; sox does not sync. So that the disk's speed is not what is
measured, both write into a RAM file system (/dev/shm) unless --dir says otherwise.

    bench/zzt_sound.py build-test/bin/plectra-zzt [--repetitions N] [--dir DIR]

Prints the median wall time of each, how many times faster than real time each is, and the
ratio of the two.
"""

import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import wave

RATE = 44100
TIMER_HZ = 1193182
TICK_SECONDS = 65536 / TIMER_HZ
SEMITONES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


def the_line():
    """127 notes climbing and falling through ZZT's octaves 2 to 5, with sharps, as
    (music text, [(octave, semitone)])."""
    text, notes, octave, step = [], [], 3, 1
    letters = "cdefgab"
    for i in range(127):
        if i and i % 7 == 0:
            if not 2 <= octave + step <= 5:
                step = -step
            octave += step
            text.append("+" if step > 0 else "-")
        letter = letters[i % 7]
        sharp = i % 3 == 0 and letter not in "eb"
        text.append(letter + ("#" if sharp else ""))
        notes.append((octave, SEMITONES[letter] + (1 if sharp else 0)))
    return "".join(text), notes


def speaker_pitch(octave, semitone):
    """ZZT's truncated frequency as the PC timer's whole divisor sounds it."""
    frequency = math.trunc(32 * 2 ** octave * 2 ** (semitone / 12))
    return TIMER_HZ / (TIMER_HZ // frequency)


def sox_command(notes, out):
    command = ["sox", "-n", "-r", str(RATE), "-b", "16", "-c", "1", out]
    for index, (octave, semitone) in enumerate(notes):
        if index:
            command.append(":")
        command += ["synth", "%.9f" % TICK_SECONDS, "square",
                    "%.4f" % speaker_pitch(octave, semitone)]
    return command


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return time.perf_counter() - start


def frames(path):
    with wave.open(path, "rb") as wav:
        return wav.getnframes()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("zzt", help="the plectra-zzt binary")
    parser.add_argument("--repetitions", type=int, default=51)
    parser.add_argument("--dir", default="/dev/shm" if os.path.isdir("/dev/shm") else None,
                        help="where the files are written (default /dev/shm, a RAM file "
                             "system, so that plectra-zzt's sync of the file to the disk "
                             "does not count)")
    options = parser.parse_args()
    if shutil.which("sox") is None:
        print("sox is not installed")
        return 1
    music, notes = the_line()
    assert len(notes) == 127 and len(music) <= 254
    seconds = 127 * TICK_SECONDS
    expected = round(127 * RATE * 65536 / TIMER_HZ)
    with tempfile.TemporaryDirectory(prefix="plectra-zzt-bench-", dir=options.dir) as work:
        wav_out, sox_out = os.path.join(work, "ZZT.WAV"), os.path.join(work, "SOX.WAV")
        wav_command = [options.zzt, "wav", "--text", music, "-o", wav_out]
        sox_cmd = sox_command(notes, sox_out)
        wav_times, sox_times = [], []
        for _ in range(options.repetitions):
            wav_times.append(timed(wav_command))
            sox_times.append(timed(sox_cmd))
        for name, path in (("plectra-zzt wav", wav_out), ("sox", sox_out)):
            got = frames(path)
            if abs(got - expected) > 127:
                print("%s wrote %d samples, not about %d" % (name, got, expected))
                return 1
    wav_median, sox_median = statistics.median(wav_times), statistics.median(sox_times)
    print("127-note line, %d characters, %.2f s of music at %d Hz; %d repetitions, files in %s,"
          " load %.2f" % (len(music), seconds, RATE, options.repetitions,
                          options.dir or tempfile.gettempdir(), os.getloadavg()[0]))
    print("%-17s %10s %10s %16s" % ("", "median ms", "min ms", "x real time"))
    for name, times in (("plectra-zzt wav", wav_times), ("sox synth", sox_times)):
        median = statistics.median(times)
        print("%-17s %10.2f %10.2f %16.0f" % (name, median * 1000, min(times) * 1000,
                                               seconds / median))
    print("plectra-zzt wav takes %.2f of sox's time (sox takes %.2f times as long)"
          % (wav_median / sox_median, sox_median / wav_median))
    return 0


if __name__ == "__main__":
    sys.exit(main())
