"""plectra-zzt import on hostile input, as the real binary meets it: a binary file, a 10 MB file,
a file of 100,000 short systems, lines of 100,000 dashes, one line of 10 MB, tab characters by
the million; and --tune on the 100,000 short systems and on 10 MB of notes, whose tune file
holds every note's code. Each run gives a clear message or a result, never a crash (a signal,
or an exit status other than 0, 1 and 2), within loose limits on memory (an address-space limit
of 1 GiB) and time (a CPU-time limit of 60 s).

argv[1]: the plectra binary (plectra-zzt is beside it); argv[2]: the source tree.
Under AddressSanitizer, which cannot run under an address-space limit and runs several times
slower, only a CPU-time limit is set, of 240 s.
"""

import os
import random
import resource
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, checks, main, sanitized  # noqa: E402

LABELS = ["e|", "B|", "G|", "D|", "A|", "E|"]
MEMORY_LIMIT = 1 << 30
CPU_SECONDS = 60
SANITIZED_CPU_SECONDS = 240


def limits(with_memory):
    """The limits set in the child before plectra-zzt starts."""
    seconds = CPU_SECONDS if with_memory else SANITIZED_CPU_SECONDS

    def apply():
        resource.setrlimit(resource.RLIMIT_CPU, (seconds, seconds))
        if with_memory:
            resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))
    return apply


def system(frets):
    """One system: frets is a list of (line 0..5, fret) in columns of their own."""
    lines = list(LABELS)
    for line, fret in frets:
        text = str(fret)
        for index in range(6):
            lines[index] += "-" + (text if index == line else "-" * len(text))
    return "\n".join(line + "-|" for line in lines) + "\n"


def inputs(random_source):
    """(name, bytes, what the run must show) for each hostile input."""
    short_systems = "\n".join(
        system([(random_source.randrange(6), random_source.randrange(21))])
        for _ in range(100_000))
    dashes = "".join(label + "-" * 100_000 + "3-\n" for label in LABELS)
    big_lines = []
    size = 0
    while size < 10_000_000:
        body = "".join(random_source.choice(["-", "-", "-", "1", "12", "h", "|", "x", "(5)"])
                       for _ in range(70))
        block = "".join(label + body + "\n" for label in LABELS) + "Some lyrics here\n\n"
        big_lines.append(block)
        size += len(block)
    dense = []
    size = 0
    while size < 10_000_000:
        block = system([(random_source.randrange(6), random_source.randrange(21))
                        for _ in range(20)])
        dense.append(block + "\n")
        size += len(block) + 1
    return [
        ("ten_mb_notes.txt", "".join(dense).encode(), (0, "")),
        ("binary.bin", bytes(random_source.getrandbits(8) for _ in range(1_000_000)),
         (2, "it is not a text file")),
        ("ten_mb.txt", "".join(big_lines).encode(), (1, "more lines that could not be read")),
        ("short_systems.txt", short_systems.encode(), (0, "")),
        ("dashes.txt", dashes.encode(), (0, "")),
        ("one_line.txt", ("e|" + "-" * 10_000_000 + "\n").encode(), (2, "no tab in its 1 line")),
        ("tabs.txt", ("\t" * 4_000_000 + "\n").encode(), (2, "no tab in its 1 line")),
        ("seventeen_mb.txt", b"-" * (17 << 20), (2, "larger than 16 MiB")),
    ]


def note_letters(music):
    """How many notes a music text holds: its letters a to g."""
    return sum(music.count(letter) for letter in b"abcdefg")


def tune_problems(binary, path, work, with_memory, code_export):
    """What is wrong with import --tune of the input: a tune file of 30 columns (365 lines)
    whose code text holds as many notes as the code export written without --tune."""
    tune = os.path.join(work, "out.tun")
    run = subprocess.run([binary, "import", path, "--tune", tune], capture_output=True,
                         preexec_fn=limits(with_memory), timeout=300)
    if run.returncode != 0:
        return [f"--tune: exit status {run.returncode}"]
    with open(tune, "rb") as f:
        lines = f.read().split(b"\r\n")
    exported = sum(note_letters(line[6:]) for line in code_export.split(b"\r\n")
                   if line.startswith(b"#PLAY "))
    if len(lines) != 366 or lines[0].strip() != b"30":
        return ["--tune: not a tune file of 30 columns"]
    if note_letters(lines[1]) != exported:
        return [f"--tune: {note_letters(lines[1])} notes in the code text, {exported} exported"]
    return []


class TabHostileTest(EndToEndTest):
    """import and --tune on hostile inputs: a message or a result, never a crash."""

    def test_every_hostile_input(self):
        binary = os.path.join(os.path.dirname(self.binary), "plectra-zzt")
        if not os.path.exists(binary):
            self.skipTest("plectra-zzt not built beside " + self.binary)
        with_memory = not sanitized(binary)
        work = self.work_dir
        for name, data, (status, message) in inputs(random.Random(13)):
            path = os.path.join(work, name)
            with open(path, "wb") as f:
                f.write(data)
            out = os.path.join(work, name + ".out")
            run = subprocess.run([binary, "import", path, "-o", out], capture_output=True,
                                 preexec_fn=limits(with_memory), timeout=300)
            err = run.stderr.decode(errors="replace")
            problems = []
            if run.returncode != status:
                problems.append(f"exit status {run.returncode}, expected {status}")
            if message not in err:
                problems.append(f"no \"{message}\" on standard error")
            if status == 2 and os.path.exists(out):
                problems.append("an output was written for an input with no tab")
            if status in (0, 1):
                with open(out, "rb") as f:
                    written = f.read()
                if not written.startswith(b"#PLAY ") or not written.endswith(b"*\r\n"):
                    problems.append("the output is not a code export")
                if any(len(line) > 42 for line in written.split(b"\r\n")):
                    problems.append("a line of the output is longer than 42 characters")
            if status == 0 and name in ("short_systems.txt", "ten_mb_notes.txt"):
                problems += tune_problems(binary, path, work, with_memory, written)
            print(f"{name}: exit {run.returncode}, {len(err.splitlines())} lines on stderr")
            checks.check(not problems, name + ": a clear message or a result",
                         "; ".join(problems) + "\n" + err[-2000:])


if __name__ == "__main__":
    main()
