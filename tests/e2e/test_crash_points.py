"""The crash-point sweep: a file being written is the old one or the new one whole, wherever the
program is killed.

argv[1]: the plectra binary; argv[2]: the source tree.

Four operations of the real program, each in a fresh directory: S over an existing tune file, a
fresh tab export (V), and an append to a tab file and to a code file (V and Z under the name of
the last export, "Add to old file" answered y). The program runs on a pseudo-terminal of
80 x 25; the keys up to the last Enter of the operation are typed, and once it waits, strace is
attached to it. A first run traces the system calls that the operation makes on files (open,
write, sync, chmod, chown, rename, link, unlink, close) up to the first write to the terminal,
which is the editor drawn again after the operation; these are the kill points. Then, for each
kill point in turn, a new run has strace inject SIGKILL at exactly that call (its n-th call of
that name since the attach), so the program dies before the call is made. After every kill the
target holds exactly its bytes from before the Enter or exactly those of the finished run, and
any file left behind is a hidden temporary of another name; a save after the sweep, with all
those files still there, succeeds.

The same calls are then interrupted instead: strace sends SIGTERM as the call is entered and
makes it fail as a call that a signal interrupted (EINTR). The program must end at once with
status 143 (the call is not made again and again), the target must hold its old or its new
bytes, no temporary file may be left, and the notes must be in RESCUE.TUN unless the save had
put them in the target.

The kill points of each operation are counted and printed. Skipped (77) without strace, or when
strace cannot attach to a process here (no ptrace). A build with AddressSanitizer runs it too:
the runtime's own calls (it writes to a pipe to test memory) are no kill points, since only calls
on the working directory's files count, and its leak check, which cannot run under strace, is
switched off.
"""

import concurrent.futures
import fcntl
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, checks, main  # noqa: E402

FILE_CALLS = ["openat", "open", "creat", "write", "pwrite64", "writev", "fsync", "fdatasync",
              "fchmod", "fchown", "rename", "renameat", "renameat2", "link", "linkat", "unlink",
              "unlinkat", "close"]
# The steps of a replacement that the kill points must hold: name, the calls, how many at least.
STEPS = [("file made", ("openat", "open", "creat"), 1),
         ("write", ("write", "pwrite64", "writev"), 1),
         ("sync", ("fsync", "fdatasync"), 2),
         ("rename", ("rename", "renameat", "renameat2", "link", "linkat"), 1),
         ("close", ("close",), 2)]
QUIET = 0.1  # seconds without output before the program is taken to wait for a key
OLD_TUNE = b" 2 \r\n++g\r\n 2 \r\n 2 \r\n 3 \r\n3\r\n" + b" 0 \r\n\xc4\r\n" * 5 + \
    b" 0 \r\n\r\n" * 6 + b" 1 \r\n"

# name, files before the start, the keys typed before the last Enter, the target.
OPERATIONS = [
    ("save over an existing tune file", {"SONG.TUN": OLD_TUNE},
     " 2\rsong\rx5\rssong", "SONG.TUN"),
    ("fresh tab export", {}, " 1\rx3\rax5\rvsong", "SONG.TAB"),
    ("tab append", {}, " 1\rx3\rvsong\rax5\rvsong\ry", "SONG.TAB"),
    ("code append", {}, " 1\rx3\rzsong\rax5\rzsong\ry", "SONG.TXT"),
]


class Program:
    """The program on a pseudo-terminal of its own, its output read and thrown away."""

    def __init__(self, binary, work_dir):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # LeakSanitizer cannot run in a process that strace traces, and ends it with status 1.
        env["LSAN_OPTIONS"] = "detect_leaks=0"
        env.pop("TMUX", None)
        self.process = subprocess.Popen([binary], cwd=work_dir, stdin=slave, stdout=slave,
                                        stderr=slave, env=env, start_new_session=True)
        os.close(slave)
        self.master = master
        self.last_output = None
        self.running = True
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while self.running:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.last_output = time.monotonic()

    def type(self, text):
        os.write(self.master, text.encode("latin-1"))

    def waiting_for_key(self):
        """True while the program sleeps in poll, where it waits for a key (a slow fsync or a
        rename keeps it elsewhere)."""
        try:
            with open("/proc/%d/wchan" % self.process.pid, encoding="ascii") as f:
                where = f.read().strip()
            if where not in ("", "0"):
                return "poll" in where or "select" in where
            # A kernel that does not tell where a process sleeps: sleeping at all (a sync or a
            # rename in progress shows as "D", waiting on the disk) must do.
            with open("/proc/%d/stat" % self.process.pid, encoding="ascii") as f:
                return f.read().rsplit(")", 1)[1].split()[0] == "S"
        except OSError:
            return False

    def wait_for_key(self, since=None, timeout=10.0):
        """Waits until the program has drawn (after `since`, a time.monotonic() value), has
        been quiet for a while and waits for a key."""
        deadline = time.monotonic() + timeout
        while (self.last_output is None or (since is not None and self.last_output <= since)
               or time.monotonic() - self.last_output < QUIET or not self.waiting_for_key()):
            if time.monotonic() > deadline:
                raise TimeoutError("the program did not come to wait for a key")
            time.sleep(0.02)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.running = False
        self.reader.join()
        os.close(self.master)


def tracer_of(pid):
    try:
        with open("/proc/%d/status" % pid, encoding="ascii") as f:
            for line in f:
                if line.startswith("TracerPid:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return 0


def attach(pid, arguments):
    """Starts strace on the running program; gives the strace process once it is attached."""
    tracer = subprocess.Popen(["strace", "-qq", "-p", str(pid)] + arguments,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 5
    while tracer_of(pid) != tracer.pid:
        if time.monotonic() > deadline or tracer.poll() is not None:
            tracer.kill()
            raise RuntimeError("strace did not attach: %s" % tracer.stderr.read().decode())
        time.sleep(0.01)
    return tracer


def prepare(work_dir, files):
    for name, data in files.items():
        with open(os.path.join(work_dir, name), "wb") as f:
            f.write(data)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def start(binary, work_dir, operation):
    """Starts the program and types the operation up to its last Enter; gives the program and
    the target's bytes at that moment (None when it does not exist)."""
    _, files, keys, target = operation
    prepare(work_dir, files)
    program = Program(binary, work_dir)
    # Keys typed before the program has set the terminal's modes would be changed by the line
    # discipline (Enter made a line feed), so the title screen is awaited first.
    program.wait_for_key()
    program.type(keys)
    # Every key is taken and the last question waits for its Enter.
    time.sleep(QUIET)
    program.wait_for_key()
    return program, read(os.path.join(work_dir, target))


def reference_run(binary, work_dir, operation):
    """The operation traced to its end; gives the kill points, the old and the new bytes."""
    log = os.path.join(work_dir, "..", os.path.basename(work_dir) + ".trace")
    program, old = start(binary, work_dir, operation)
    try:
        tracer = attach(program.process.pid, ["-y", "-o", log, "-e",
                                              "trace=" + ",".join(FILE_CALLS)])
        entered = time.monotonic()
        program.type("\r")
        program.wait_for_key(since=entered)
    finally:
        program.close()
    tracer.wait(timeout=10)
    points = []
    counts = {}
    real_dir = os.path.realpath(work_dir)
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            match = re.match(r"(\w+)\((\d+)?", line)
            if not match:
                continue
            name = match.group(1)
            # The first write to the terminal: the editor drawn again, the operation done.
            if name == "write" and match.group(2) in ("1", "2"):
                break
            counts[name] = counts.get(name, 0) + 1
            # Calls on the files of the working directory (strace -y names each descriptor's
            # file; a rename names the files relative to it); not, for example, the pipe that a
            # sanitizer's runtime writes to on its own.
            if real_dir in line or name.startswith(("rename", "link", "unlink")):
                points.append((name, counts[name], line.strip()[:100]))
    os.remove(log)
    new = read(os.path.join(work_dir, operation[3]))
    return points, old, new


def killed_run(binary, work_dir, operation, point):
    """The operation killed at the kill point; gives the target's bytes before and after, the
    files left in the directory, and the exit status."""
    name, number, _ = point
    program, old = start(binary, work_dir, operation)
    try:
        tracer = attach(program.process.pid, ["-o", "/dev/null", "-e", "trace=" + name, "-e",
                                              "inject=%s:signal=KILL:when=%d" % (name, number)])
        program.type("\r")
        status = program.process.wait(timeout=10)
    finally:
        program.close()
    tracer.wait(timeout=10)
    return old, read(os.path.join(work_dir, operation[3])), sorted(os.listdir(work_dir)), status


def interrupted_run(binary, work_dir, operation, point):
    """The operation with SIGTERM arriving at the kill point, whose call then fails as a call
    that a signal interrupted (EINTR); gives the target's bytes before and after, the files
    left, the exit status and the seconds from the Enter to the end."""
    name, number, _ = point
    program, old = start(binary, work_dir, operation)
    try:
        tracer = attach(program.process.pid, [
            "-o", "/dev/null", "-e", "trace=" + name, "-e",
            "inject=%s:error=EINTR:signal=TERM:when=%d" % (name, number)])
        entered = time.monotonic()
        program.type("\r")
        status = program.process.wait(timeout=10)
        elapsed = time.monotonic() - entered
    finally:
        program.close()
    tracer.wait(timeout=10)
    return old, read(os.path.join(work_dir, operation[3])), sorted(os.listdir(work_dir)), \
        status, elapsed


def check_interrupted(name, files, target, old, new, results, failures):
    """A signal at any call of the operation ends the program with 143 at once (no call made
    again and again): up to the rename the target stays old, after it the target is new; no
    temporary file is left, and the notes are rescued unless the save put them in the target."""
    renamed = False
    for point, (before, after, entries, status, elapsed) in results:
        where = "%s, SIGTERM and EINTR at %s #%d (%s)" % (name, point[0], point[1], point[2])
        if status != 128 + signal.SIGTERM:
            failures.append("%s: exit status %s, not 143" % (where, status))
        if elapsed > 2:
            failures.append("%s: the program took %.1f s to end" % (where, elapsed))
        expected = new if renamed else old
        if after != expected:
            failures.append("%s: the target is not the %s one" % (
                where, "new" if renamed else "old"))
        renamed = renamed or point[0].startswith("rename")
        left = [e for e in entries if e.startswith(".")]
        if left:
            failures.append("%s: temporary files left: %s" % (where, left))
        saved = target.endswith(".TUN") and after == new
        if not saved and "RESCUE.TUN" not in entries:
            failures.append("%s: the notes were not rescued" % where)


def sweep(binary, root, operation, failures):
    name, files, _, target = operation
    reference_dir = tempfile.mkdtemp(dir=root)
    points, old, new = reference_run(binary, reference_dir, operation)
    if new is None or new == old:
        failures.append("%s: the finished run did not write %s anew" % (name, target))
        return name, 0
    # Every step of a replacement is among the kill points: the new file made, written, synced
    # and closed, renamed over the target, and the directory synced after (a second sync), so a
    # trace that misses calls cannot pass for a sweep.
    names = [point[0] for point in points]
    for step, calls, least in STEPS:
        found = sum(names.count(call) for call in calls)
        if found < least:
            failures.append("%s: %d kill point(s) at a %s (%s), %d expected at least: %s" % (
                name, found, step, "/".join(calls), least, names))
    # Each kill in a directory of its own, so that the runs can go side by side.
    def one(point):
        work_dir = tempfile.mkdtemp(dir=root)
        return point, work_dir, killed_run(binary, work_dir, operation, point)

    def interrupted(point):
        return point, interrupted_run(binary, tempfile.mkdtemp(dir=root), operation, point)

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(one, points))
        interruptions = list(pool.map(interrupted, points))
    check_interrupted(name, files, target, old, new, interruptions, failures)
    last_dir = None
    for point, work_dir, (before, after, entries, status) in results:
        where = "%s, killed at %s #%d (%s)" % (name, point[0], point[1], point[2])
        if status != -signal.SIGKILL:
            failures.append("%s: the program was not killed (status %s)" % (where, status))
        if before != old:
            failures.append("%s: the target before the Enter is not the run's old file" % where)
        if after not in (before, new):
            failures.append("%s: the target holds %r, neither old nor new" % (
                where, None if after is None else after[:60]))
        for entry in entries:
            if entry not in files and entry != target and \
                    not entry.startswith("." + target + "."):
                failures.append("%s: an unexpected file is left: %s" % (where, entry))
        last_dir = work_dir
    # The leftovers of every kill together, then the operation once more, to its end.
    if last_dir is not None:
        for _, work_dir, (_, _, entries, _) in results:
            for entry in entries:
                if entry.startswith("."):
                    shutil.copy(os.path.join(work_dir, entry), os.path.join(last_dir, entry))
        program, _ = start(binary, last_dir, operation)
        try:
            entered = time.monotonic()
            program.type("\r")
            program.wait_for_key(since=entered)
        finally:
            program.close()
        if read(os.path.join(last_dir, target)) != new:
            failures.append("%s: a save among the files left by the kills did not succeed" % name)
    return name, len(points)


def strace_usable():
    if shutil.which("strace") is None:
        return "strace is not installed"
    sleeper = subprocess.Popen(["sleep", "5"])
    try:
        tracer = subprocess.run(["strace", "-qq", "-p", str(sleeper.pid), "-e", "trace=none",
                                 "-o", "/dev/null"], timeout=0.5, capture_output=True)
        return "strace cannot attach here: " + tracer.stderr.decode().strip()
    except subprocess.TimeoutExpired:
        return None  # it attached and waited
    finally:
        sleeper.kill()
        sleeper.wait()


class CrashPointsTest(EndToEndTest):
    """Each file operation killed at each of its kill points leaves the old file or the new one
    whole."""

    def test_every_kill_point(self):
        reason = strace_usable()
        if reason:
            self.skipTest(reason)
        failures = []
        started = time.monotonic()
        counts = [sweep(self.binary, self.work_dir, operation, failures)
                  for operation in OPERATIONS]
        for name, count in counts:
            print("%s: %d kill points" % (name, count))
            checks.check(count > 0, "%s: kill points found" % name)
        print("sweep took %.1f s" % (time.monotonic() - started))
        for failure in failures:
            checks.check(False, failure)


if __name__ == "__main__":
    main()
