#!/usr/bin/env python3
"""Whole-program measurements of Plectra on a pseudo-terminal of 80 x 25.

The real binary runs on a pseudo-terminal (TERM=xterm-256color, LANG=C.UTF-8, a fresh temporary
working directory as its current directory and HOME). Every byte it writes is recorded with the
time it was read, and fed into a terminal emulator (pyte, through vt.py), so that the screen
before and after each key is known. The emulator is fed only once the program has gone quiet: emulating
while reading would delay the reads, and with them the time stamps.

Definitions (all times from CLOCK_MONOTONIC, medians over the repetitions):

  burst      The output that follows an event, up to the last byte before the program has been
             quiet for the quiet gap (--quiet-ms, 50 ms; 100 ms at start-up). Its time is that of
             its last byte.
  (a)        Start: from the child's execve() to the last byte of the first burst whose screen
             shows the title screen's last row ("e-mail    : plectra@example.org"). vim -u NONE
             is started the same way, alternately, and timed to the last byte of its first
             burst that shows its first screen (a row starting with "~").
  (b)        Key: from the write of one key to the last byte of the redraw it causes, and the
             bytes of that redraw. "+" and "c" are typed in turn so that each moves the green
             label (c from D to C, + from C to D). For X the key is the Enter that ends the fret
             prompt; the note is then taken back with M (not counted) so every repetition puts
             the same note into the same tune.
  bound      The changed cells (those that look different between the screen before and after)
             as UTF-8 bytes, plus one CUP sequence per run of changed cells, a stretch of changed
             blanks counted as min(n, 3) bytes since the shortest erase sequence is 3 bytes long;
             ratio = bytes / bound. The figure in brackets counts every changed blank as a byte.
             Cursor moves shorter than a CUP (CR, VPA, HPA) can beat the bound a little.
  (c)        New: from the write of the Enter that confirms "sure (y/n) ? y" to the last byte of
             the editor drawn after the 300 clears; bytes and the bound as in (b). A frame is the
             bytes of one full repaint of the editor screen, taken by shrinking the terminal to 80 x
             24 and growing it back (the program then repaints a cleared terminal).
  (d)        Wait: "w", then 2 s of pictures: frames are bursts separated by at least 8 ms of
             quiet (half the program's frame interval); frames and bytes per second over the 2 s.
             Then a key: its time to the last byte of the editor screen.
  (e)        Memory: VmHWM and VmRSS of the process (from /proc/<pid>/status), sampled every 50
             commands over a session of 1,000 commands (notes, cancels, line keys, (W)ait, save,
             load, New), each command waited for before the next.

Every screen that a step should end on is checked (the editor's legend shown, no message box
left), and the incremental screen is compared with a full repaint of it, so that a renderer or
emulator fault shows as an error instead of a figure.
"""

import argparse
import fcntl
import json
import os
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vt  # noqa: E402

ROWS, COLUMNS = 25, 80
# The terminal the programs are told they run on; bench/measure.py --term and --lang change it.
ENVIRONMENT = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}
TITLE_LAST_ROW = "   e-mail    : plectra@example.org"
LEGEND = " (N)ew        (S)ave          (L)oad          (Q)uit         (H)elp"


class MeasureError(Exception):
    pass


def now():
    """The time in seconds, from the monotonic clock."""
    return time.monotonic_ns() / 1e9


class PtySession:
    """A program on a pseudo-terminal of its own, its output recorded and emulated."""

    def __init__(self, argv, rows=ROWS, columns=COLUMNS, work_dir=None):
        """Starts the program on a new pseudo-terminal of the given size, in a scratch directory."""
        argv = [os.path.abspath(argv[0])] + list(argv[1:])
        self.work_dir = work_dir or tempfile.mkdtemp(prefix="plectra-measure-")
        self.own_dir = work_dir is None
        self.emulator = vt.Emulator(rows, columns)
        self.chunks = []  # (time, bytes) of every read
        # Chunks are fed to the emulator only once the program has gone quiet, so that emulating
        # never delays reading (and the time stamps of what follows).
        self.emulating = False
        self._unfed = 0  # index of the first chunk not yet fed
        master, slave = os.openpty()
        self._set_size(slave, rows, columns)
        start_read, start_write = os.pipe()
        env = dict(ENVIRONMENT, HOME=self.work_dir, PATH=os.environ.get("PATH", "/usr/bin:/bin"))
        pid = os.fork()
        if pid == 0:  # the child: the pseudo-terminal becomes its controlling terminal
            try:
                os.close(master)
                os.close(start_read)
                os.login_tty(slave)
                os.chdir(self.work_dir)
                os.write(start_write, struct.pack("q", time.monotonic_ns()))
                os.close(start_write)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(slave)
        os.close(start_write)
        self.pid = pid
        self.master = master
        data = os.read(start_read, 8)
        os.close(start_read)
        if len(data) != 8:
            raise MeasureError("the child did not start")
        self.started = struct.unpack("q", data)[0] / 1e9
        self.exit_status = None

    @staticmethod
    def _set_size(fd, rows, columns):
        """Gives the terminal behind fd its size."""
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def resize(self, rows, columns):
        """Changes the size of the program's terminal."""
        self._set_size(self.master, rows, columns)

    def _read_once(self, timeout):
        """Reads what the program wrote within the timeout: its bytes, None for nothing, b""
        at its end."""
        ready, _, _ = select.select([self.master], [], [], max(0.0, timeout))
        if not ready:
            return None
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        stamp = now()
        if data:
            self.chunks.append((stamp, data))
            if self.emulating:
                self.catch_up()
        return data

    def catch_up(self):
        """Feeds the emulator every chunk it has not seen yet."""
        for _, data in self.chunks[self._unfed:]:
            self.emulator.feed(data)
        self._unfed = len(self.chunks)

    def burst(self, quiet, limit=10.0, until=None):
        """Reads until the program has been quiet for `quiet` seconds (and, with `until`, the
        screen satisfies it); gives the chunks read."""
        first = len(self.chunks)
        deadline = now() + limit
        while True:
            data = self._read_once(min(quiet, deadline - now()))
            if data is None or data == b"":
                self.catch_up()
            if data == b"":
                # The program has closed the terminal.
                if until is not None and not until(self.emulator.snapshot()):
                    raise MeasureError("the program ended; the screen is\n" +
                                       self.emulator.snapshot().dump())
                break
            if data is None:
                if until is None or until(self.emulator.snapshot()):
                    break
                if now() >= deadline:
                    raise MeasureError("timed out; the screen is\n" +
                                       self.emulator.snapshot().dump())
            if now() >= deadline + quiet:
                raise MeasureError("the program never went quiet")
        return self.chunks[first:]

    def send(self, data):
        """Types the bytes; gives the time they were sent."""
        stamp = now()
        os.write(self.master, data)
        return stamp

    def status(self, *fields):
        """The named fields of the program's /proc status, in KiB."""
        values = {}
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                name, _, rest = line.partition(":")
                if name in fields:
                    values[name] = int(rest.split()[0])
        return values

    def close(self):
        """Ends the program if it still runs, and closes its terminal."""
        if self.exit_status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            _, status = os.waitpid(self.pid, 0)
            self.exit_status = status
        os.close(self.master)
        if self.own_dir:
            shutil.rmtree(self.work_dir, ignore_errors=True)

    def __enter__(self):
        """The session itself, closed at the end of the with block."""
        return self

    def __exit__(self, *exc):
        """Closes the session."""
        self.close()


def burst_bytes(chunks):
    """How many bytes the chunks hold."""
    return sum(len(data) for _, data in chunks)


def last_time(chunks):
    """When the last of the chunks was read."""
    if not chunks:
        raise MeasureError("the key drew nothing")
    return chunks[-1][0]


def is_editor(screen):
    """True for the editor screen with no message box over it."""
    return screen.text(18) == LEGEND and screen.text(10)[29:30] != "╔"


def label_colour(screen, row):
    """The foreground of a tab line's label (an ANSI colour number, None for the default)."""
    return screen.looks[row - 1][0][1]


def line_chosen(row):
    """The editor with the tab line of `row` (3 to 8) green and the others not."""
    return lambda s: is_editor(s) and all(
        (label_colour(s, r) == 2) == (r == row) for r in range(3, 9))


class Plectra:
    """A Plectra session driven key by key."""

    def __init__(self, binary, quiet):
        """Starts the program and reads its title screen; a key counts as done when the program
        has been quiet for `quiet` seconds."""
        self.session = PtySession([binary])
        self.quiet = quiet
        self.startup = self.session.burst(
            0.1, until=lambda s: s.contains(TITLE_LAST_ROW))

    def step(self, keys, check=None, what="", quiet=None):
        """Types keys and waits for the burst they cause; gives (seconds, bytes, bound, before,
        after, bound counting every changed blank as written)."""
        session = self.session
        before = session.emulator.snapshot()
        sent = session.send(keys)
        try:
            chunks = session.burst(quiet or self.quiet, limit=5.0, until=check)
        except MeasureError as error:
            raise MeasureError("after %r, expected %s: %s" % (keys, what, error))
        after = session.emulator.snapshot()
        elapsed = last_time(chunks) - sent if chunks else float("nan")
        return (elapsed, burst_bytes(chunks), vt.lower_bound(before, after)[0], before, after,
                vt.lower_bound(before, after, erase=False)[0])

    def to_editor(self):
        """Goes from the title screen through the menu to the editor of a new tune."""
        self.step(b" ", lambda s: s.text(7) == "your choice :", "the main menu")
        self.step(b"1\r", is_editor, "the editor after New")

    def full_repaint(self):
        """The bytes of a full repaint of the current screen, and whether the repaint looks the
        same as the screen it replaced."""
        session = self.session
        before = session.emulator.snapshot()
        session.resize(ROWS - 1, COLUMNS)
        session.burst(self.quiet)
        session.resize(ROWS, COLUMNS)
        chunks = session.burst(self.quiet)
        after = session.emulator.snapshot()
        if after.looks != before.looks:
            raise MeasureError("the full repaint differs from the screen it repaints:\n"
                               "before\n%s\nafter\n%s" % (before.dump(), after.dump()))
        return burst_bytes(chunks)

    def close(self):
        """Ends the session."""
        self.session.close()


def median(values):
    """The median, or NaN for no values."""
    return statistics.median(values) if values else float("nan")


# --- (a) start ---------------------------------------------------------------------------------

def first_screen_time(argv, shown, quiet=0.1):
    """Seconds from the start of the program to the last byte of its first screen, and its bytes."""
    with PtySession(argv) as session:
        chunks = session.burst(quiet, until=shown)
        elapsed = last_time(chunks) - session.started
        if argv[0].endswith("vim"):
            session.send(b"\x1b:qa!\r")
        return elapsed, burst_bytes(chunks)


def measure_start(binary, vim, repetitions):
    """The start-up time and bytes of Plectra, and of vim when one is given for comparison."""
    plectra_times, vim_times, plectra_bytes, vim_bytes = [], [], [], []
    vim_shown = lambda s: any(s.text(r).startswith("~") for r in range(2, ROWS))  # noqa: E731
    title_shown = lambda s: s.contains(TITLE_LAST_ROW)  # noqa: E731
    for _ in range(repetitions):
        t, n = first_screen_time([binary], title_shown)
        plectra_times.append(t)
        plectra_bytes.append(n)
        if vim:
            t, n = first_screen_time([vim, "-u", "NONE"], vim_shown)
            vim_times.append(t)
            vim_bytes.append(n)
    return {
        "plectra_ms": median(plectra_times) * 1e3,
        "plectra_bytes": median(plectra_bytes),
        "vim_ms": median(vim_times) * 1e3 if vim_times else None,
        "vim_bytes": median(vim_bytes) if vim_bytes else None,
    }


# --- (b) keys, (c) New, frame --------------------------------------------------------------------

def summarise(samples):
    """The median time, bytes and lower bound of a key's samples, with the worst time."""
    times = [s[0] for s in samples]
    sizes = [s[1] for s in samples]
    bounds = [s[2] for s in samples]
    ratios = [s[1] / s[2] for s in samples if s[2] > 0]
    return {
        "ms": median(times) * 1e3,
        "ms_max": max(times) * 1e3,
        "bytes": median(sizes),
        "bound": median(bounds),
        "bound_blanks_written": median([s[5] for s in samples]),
        "ratio": median(ratios),
    }


def measure_keys(binary, repetitions, quiet):
    """The time and bytes of the editor's keys: a line key, "+", X and its note, New, and a
    full frame."""
    plectra = Plectra(binary, quiet)
    try:
        plectra.to_editor()
        plectra.step(b"d", line_chosen(6), "line D chosen")
        plus, line_c, note, box = [], [], [], []
        for _ in range(repetitions):
            line_c.append(plectra.step(b"c", line_chosen(5), "line C chosen"))
            plus.append(plectra.step(b"+", line_chosen(6), "line D chosen"))
        # A few notes first, so that the note is put into a tune that has some.
        for fret in (b"3", b"5", b"0", b"7"):
            plectra.step(b"x", None)
            plectra.step(fret)
            plectra.step(b"\r", is_editor, "the editor after a note")
        for _ in range(repetitions):
            box.append(plectra.step(b"x", lambda s: "number ? " in s.text(11), "the fret prompt"))
            plectra.step(b"1")
            plectra.step(b"2")
            note.append(plectra.step(b"\r", lambda s: is_editor(s) and "12" in s.text(6),
                                     "the note on line D"))
            plectra.step(b"m", is_editor, "the note taken back")
        frame = plectra.full_repaint()
        new = []
        for _ in range(repetitions):
            plectra.step(b"x")
            plectra.step(b"9")
            plectra.step(b"\r", is_editor, "the editor after a note")
            plectra.step(b"n", lambda s: "sure (y/n) ? " in s.text(11), "the question")
            plectra.step(b"y")
            new.append(plectra.step(b"\r", lambda s: is_editor(s) and s.text(8) == "F──",
                                    "the editor after New"))
        new_frame = plectra.full_repaint()
        return {
            "plus": summarise(plus),
            "c": summarise(line_c),
            "x_box": summarise(box),
            "x_note": summarise(note),
            "new": summarise(new),
            "frame_bytes": max(frame, new_frame),
        }
    finally:
        plectra.close()


# --- (d) wait ------------------------------------------------------------------------------------

def frames_of(chunks, gap=0.008):
    """How many frames the chunks make: chunks closer together than the gap are one frame."""
    frames = 0
    last = None
    for stamp, _ in chunks:
        if last is None or stamp - last >= gap:
            frames += 1
        last = stamp
    return frames


def measure_wait(binary, repetitions, quiet, seconds=2.0):
    """The frame rate and bytes per second of (W)ait, and how fast a key ends it."""
    plectra = Plectra(binary, quiet)
    rates, byte_rates, endings = [], [], []
    try:
        plectra.to_editor()
        for _ in range(repetitions):
            session = plectra.session
            first = len(session.chunks)
            start = session.send(b"w")
            while now() < start + seconds:
                session._read_once(start + seconds - now())
            session.catch_up()
            chunks = [c for c in session.chunks[first:] if c[0] <= start + seconds]
            rates.append(frames_of(chunks) / seconds)
            byte_rates.append(burst_bytes(chunks) / seconds)
            # What was already on its way is not the ending key's redraw.
            session.burst(0.0005, limit=1.0)
            elapsed = plectra.step(b"k", is_editor, "the editor after (W)ait")[0]
            endings.append(elapsed)
        return {
            "fps": median(rates),
            "bytes_per_s": median(byte_rates),
            "end_ms": median(endings) * 1e3,
            "end_ms_max": max(endings) * 1e3,
        }
    finally:
        plectra.close()


# --- (e) memory ----------------------------------------------------------------------------------

def session_commands():
    """One round of ten commands that leaves the tune as it found it (just after New)."""
    return [
        [b"s", b"song\r"],        # save the empty tune
        [b"x", b"3\r"],           # a note on line F
        [b"+"],
        [b"c"],
        [b"x", b"12\r"],          # a note on line C
        [b"m"],                   # taken back
        [b"w", b"k"],             # pictures, ended by a key
        [b"l", b"y\r", b"song\r"],  # load the saved tune
        [b"n", b"y", b"\r"],      # New
        [b"-"],
    ]


def measure_memory(binary, commands, quiet):
    """The peak and resident memory sampled every 50 commands over a long session."""
    plectra = Plectra(binary, quiet)
    samples = []
    try:
        plectra.to_editor()
        round_ = session_commands()
        done = 0
        while done < commands:
            for command in round_:
                for i, keys in enumerate(command):
                    if keys == b"k":
                        time.sleep(0.02)  # let (W)ait draw a little
                    last = i == len(command) - 1
                    plectra.step(keys, is_editor if last else None, "the editor", quiet=0.005)
                done += 1
                if done % 50 == 0:
                    values = plectra.session.status("VmHWM", "VmRSS")
                    samples.append((done, values["VmHWM"], values["VmRSS"]))
                if done >= commands:
                    break
        return {
            "samples": samples,
            "peak_kib": samples[-1][1],
            "first_peak_kib": samples[0][1],
            "growth_kib": samples[-1][1] - samples[0][1],
            "rss_first_kib": samples[0][2],
            "rss_last_kib": samples[-1][2],
        }
    finally:
        plectra.close()


# --- in-memory benchmarks --------------------------------------------------------------------------

def run_benchmarks(bench_binary, repetitions):
    """The in-memory benchmarks' median times, by name."""
    out = subprocess.run(
        [bench_binary, "--benchmark_format=json", "--benchmark_repetitions=%d" % repetitions,
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    results = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") != "median":
            continue
        name = entry["run_name"]
        unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[entry["time_unit"]]
        results[name] = {"ns": entry["real_time"] * unit,
                         "items_per_second": entry.get("items_per_second")}
    return results


# --- The table ----------------------------------------------------------------------------------

def verdict(ok):
    """"met" or "MISSED"."""
    return "met" if ok else "MISSED"


def table(results):
    """The results as the rows of the performance table: measure, figure, target, verdict."""
    rows = []

    def add(measure, figure, target, ok):
        """Adds a row; ok None gives no verdict."""
        rows.append((measure, figure, target, verdict(ok) if ok is not None else ""))

    start = results.get("start")
    if start:
        vim_ms = start["vim_ms"]
        add("(a) start to title screen", "%.1f ms (%d bytes)" % (start["plectra_ms"],
                                                                 start["plectra_bytes"]),
            "< 20 ms, <= vim", start["plectra_ms"] < 20 and
            (vim_ms is None or start["plectra_ms"] <= vim_ms))
        if vim_ms is not None:
            add("    vim -u NONE to first screen", "%.1f ms (%d bytes)" % (vim_ms,
                                                                           start["vim_bytes"]),
                "", None)
    keys = results.get("keys")
    if keys:
        for name, label in (("plus", '"+"'), ("c", '"c"'), ("x_note", "X: Enter after the fret"),
                            ("x_box", "X: the key x (prompt box)")):
            k = keys[name]
            add("(b) %s" % label,
                "%.2f ms (max %.2f), %d bytes, bound %d (%d), ratio %.2f" % (
                    k["ms"], k["ms_max"], k["bytes"], k["bound"], k["bound_blanks_written"],
                    k["ratio"]),
                "< 2 ms, ratio <= 2", k["ms"] < 2 and k["ratio"] <= 2)
        n = keys["new"]
        frame = keys["frame_bytes"]
        add("(c) New (Enter to editor)",
            "%.2f ms, %d bytes = %.2f frames (frame %d bytes), bound %d (%d), ratio %.2f" % (
                n["ms"], n["bytes"], n["bytes"] / frame, frame, n["bound"],
                n["bound_blanks_written"], n["ratio"]),
            "< 50 ms, <= 3 frames", n["ms"] < 50 and n["bytes"] <= 3 * frame)
    wait = results.get("wait")
    if wait:
        add("(d) (W)ait: frames sent", "%.1f frames/s, %.0f bytes/s" % (wait["fps"],
                                                                       wait["bytes_per_s"]),
            "<= ~60 frames/s", wait["fps"] <= 62.5)
        add("(d) (W)ait: ending key to editor", "%.2f ms (max %.2f)" % (wait["end_ms"],
                                                                       wait["end_ms_max"]),
            "< 20 ms", wait["end_ms"] < 20)
    bench = results.get("bench")
    if bench:
        blocks = bench.get("BM_ColourBlocks")
        if blocks:
            add("(d) (W)ait pictures in memory", "%.0f pictures/s" % blocks["items_per_second"],
                ">= 100,000/s", blocks["items_per_second"] >= 100000)
        for name, label in (("BM_EditorScreenEmptyTune", "editorScreen, empty tune"),
                            ("BM_EditorScreenFullTune", "editorScreen, full tune"),
                            ("BM_PutNoteCycle", "X command cycle in memory"),
                            ("BM_NumberToText", "numberToText, 8 numbers"),
                            ("BM_LoadTuneFile", "loadTune, 365-line file")):
            if name in bench:
                add("    %s" % label, "%.2f us" % (bench[name]["ns"] / 1e3), "", None)
    memory = results.get("memory")
    if memory:
        add("(e) peak RSS, %d commands" % memory["samples"][-1][0],
            "%.2f MiB (VmHWM %d KiB after 50 commands, %d KiB at the end; VmRSS %d -> %d KiB)" % (
                memory["peak_kib"] / 1024, memory["first_peak_kib"], memory["peak_kib"],
                memory["rss_first_kib"], memory["rss_last_kib"]),
            "< 8 MiB, flat", memory["peak_kib"] < 8 * 1024 and memory["growth_kib"] <= 64)
    widths = [max(len(r[i]) for r in rows + [("Measure", "Figure", "Target", "")])
              for i in range(4)]
    lines = []
    header = ("Measure", "Figure (median)", "Target", "")
    lines.append("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    lines.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        lines.append("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
    return "\n".join(lines)


def machine():
    """The processor model and the number of cores."""
    model, cores = "unknown", os.cpu_count()
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True).stdout
        for line in out.splitlines():
            if line.startswith("Model name:"):
                model = line.split(":", 1)[1].strip()
    except OSError:
        pass
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    return model, cores, load


def main():
    """Runs the measurements that the command line asks for and prints the table."""
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("plectra", help="the plectra binary")
    parser.add_argument("--bench", help="the plectra_bench binary (in-memory benchmarks)")
    parser.add_argument("--vim", default=shutil.which("vim"), help="vim, for the start-up race")
    parser.add_argument("--repetitions", type=int, default=15)
    parser.add_argument("--wait-repetitions", type=int, default=3)
    parser.add_argument("--commands", type=int, default=1000)
    parser.add_argument("--quiet-ms", type=float, default=50.0)
    parser.add_argument("--only", help="comma-separated: start,keys,wait,memory,bench")
    parser.add_argument("--json", help="also write the raw results here")
    parser.add_argument("--term", default=ENVIRONMENT["TERM"], help="TERM for the programs")
    parser.add_argument("--lang", default=ENVIRONMENT["LANG"], help="LANG for the programs")
    args = parser.parse_args()
    ENVIRONMENT.update(TERM=args.term, LANG=args.lang)
    args.plectra = os.path.abspath(args.plectra)
    if args.bench:
        args.bench = os.path.abspath(args.bench)
    only = set(args.only.split(",")) if args.only else {"start", "keys", "wait", "memory",
                                                         "bench"}
    quiet = args.quiet_ms / 1000
    model, cores, load_before = machine()
    results = {}
    try:
        if "start" in only:
            results["start"] = measure_start(args.plectra, args.vim, args.repetitions)
        if "keys" in only:
            results["keys"] = measure_keys(args.plectra, args.repetitions, quiet)
        if "wait" in only:
            results["wait"] = measure_wait(args.plectra, args.wait_repetitions, quiet)
        if "memory" in only:
            results["memory"] = measure_memory(args.plectra, args.commands, quiet)
        if "bench" in only and args.bench:
            results["bench"] = run_benchmarks(args.bench, 5)
    except MeasureError as error:
        print("measurement failed: %s" % error, file=sys.stderr)
        return 1
    _, _, load_after = machine()
    print("Machine: %s, %s cores; load average %s before, %s after; TERM=%s LANG=%s" % (
        model, cores, load_before, load_after, args.term, args.lang))
    print(table(results))
    if "memory" in results:
        print("VmHWM / VmRSS (KiB) every 50 commands: " + ", ".join(
            "%d: %d/%d" % sample for sample in results["memory"]["samples"]))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"machine": [model, cores, load_before, load_after], "results": results},
                      f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
