"""A long (W)ait: the pictures run for a while with the program's memory flat, and a key still
ends them, in a real terminal (tmux, 80 x 25).

argv[1]: the plectra binary; argv[2]: the source tree.

The pictures run for PLECTRA_LONG_WAIT_SECONDS seconds (20 by default; 120 for the full run).
The program's resident memory (VmRSS) is sampled every 2 seconds from 2 seconds in: no sample
may exceed the first by more than 256 kB; a leak of even one small allocation per picture, at
thousands of pictures a second, would pass that within seconds. A build with AddressSanitizer
runs with its quarantine of freed memory switched off, which would otherwise grow. The pictures must still be
changing at the end. Then a key ("q", which W throws away) must bring the editor back; the time
from the key to the editor on the pane is printed, and must stay under 2 seconds, a bound that
only a program that no longer reads keys misses.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (EndToEndTest, Session, checks, editor_shown, main,  # noqa: E402
                     open_new_tune, program_pid, sanitized)
SECONDS = float(os.environ.get("PLECTRA_LONG_WAIT_SECONDS", "20"))
SAMPLE_INTERVAL = 2.0
ALLOWED_GROWTH_KB = 256
KEY_BOUND_SECONDS = 2.0


def environment_for(binary):
    """AddressSanitizer holds freed memory back in a quarantine of up to 256 MB, so a build with
    it grows while it draws even though nothing leaks; without the quarantine it must stay as
    flat as the normal build (its leak check at the end still runs)."""
    if not sanitized(binary):
        return {}
    options = os.environ.get("ASAN_OPTIONS", "")
    return {"ASAN_OPTIONS": (options + ":" if options else "") + "quarantine_size_mb=0"}



def resident_kb(pid):
    """The resident memory of the process, in kB."""
    with open("/proc/%d/status" % pid, encoding="ascii") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS for process %d" % pid)


def processor_seconds(pid):
    """The processor time the process has used, user and system."""
    with open("/proc/%d/stat" % pid, encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class LongWaitTest(EndToEndTest):
    """(W)ait left running: memory stays flat, and a key still ends it at once."""

    def test_pictures_for_a_long_time(self):
        binary, work_dir = self.binary, self.work_dir
        environment = environment_for(binary)
        with Session(binary, work_dir, "long-wait", environment=environment) as session:
            open_new_tune(session)
            pid = program_pid(session)

            session.send_text("w")
            started = time.monotonic()
            time.sleep(SAMPLE_INTERVAL)
            samples = []
            while True:
                samples.append((time.monotonic() - started, resident_kb(pid)))
                if time.monotonic() - started >= SECONDS:
                    break
                time.sleep(SAMPLE_INTERVAL)
            busy = processor_seconds(pid)
            elapsed = time.monotonic() - started
            print("VmRSS over %.0f s of pictures (s: kB): %s" % (
                elapsed, ", ".join("%.0f: %d" % sample for sample in samples)))
            print("processor time %.1f s in %.1f s" % (busy, elapsed))
            first = samples[0][1]
            highest = max(kb for _, kb in samples)
            checks.check(highest - first <= ALLOWED_GROWTH_KB,
                         "memory flat: VmRSS from %d kB to at most %d kB" % (first, highest))

            before = session.capture()
            time.sleep(0.2)
            checks.check(session.capture() != before, "the pictures are still being drawn")

            pressed = time.monotonic()
            session.send_text("q")
            while not editor_shown(session.capture()):
                if time.monotonic() - pressed > 10:
                    break
                time.sleep(0.005)
            answered = time.monotonic() - pressed
            print("key to editor: %.3f s" % answered)
            checks.check(answered < KEY_BOUND_SECONDS, "the key ends the pictures at once")
            screen = session.wait_stable()
            checks.check(editor_shown(screen), "the editor is back after the key", screen.dump())
            session.send_keys("C-c")
            checks.equal(session.wait_exit(), 130, "Ctrl-C ends the program")


if __name__ == "__main__":
    main()
