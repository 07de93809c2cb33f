"""Runs the real plectra binary in a terminal of its own (tmux, 80 x 25) for end-to-end tests.

Each Session starts a fresh tmux server on its own socket, runs the program there from a
working directory the test gives, under a UTF-8 locale and with TERM as tmux sets it, and lets
the test type keys and read the screen with its colours.

The pane runs a small shell line around the program: it records `stty -g` before and after,
and the program's exit status. The shell then stays (it waits in `sleep`) instead of ending the
pane, so the program's last screen can be read as it was left: tmux 3.3 writes "Pane is dead"
at the bottom of a dead pane with remain-on-exit, which scrolls the whole screen up one row.
Whether the program has ended is told by the status file, which the shell writes only after
the program's process is gone.

    with Session(binary, work_dir, "startup") as session:
        screen = session.wait_until(lambda s: s.text(7) == "your choice :")
        session.send_text("3")
        session.send_keys("Enter")
        assert session.wait_exit() == 0
        assert session.stty_before() == session.stty_after()

A script's tests are methods of an EndToEndTest, run by main() under unittest; their checks
go to the module's `checks`, and a test with a failed check fails:

    class StartupTest(EndToEndTest):
        def test_quit_from_the_menu(self):
            with Session(self.binary, self.work_dir, "startup") as session:
                ...
                checks.equal(session.wait_exit(), 0, "exit status 0")

    if __name__ == "__main__":
        main()
"""

import itertools
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from xterm_screen import XtermTerminal

ROWS, COLUMNS = 25, 80

# ANSI colour numbers (SGR 30-37) as PC colour numbers: the PC palette orders blue, green,
# cyan, red, magenta, brown where ANSI orders red, green, yellow, blue, magenta, cyan.
ANSI_TO_PC = {0: 0, 1: 4, 2: 2, 3: 6, 4: 1, 5: 5, 6: 3, 7: 7}
DEFAULT_FOREGROUND, DEFAULT_BACKGROUND = 7, 0

_sessions = itertools.count()


class Cell:
    """One cell of the screen: its character and its PC colours (0 to 15 on 0 to 7)."""

    __slots__ = ("char", "fg", "bg", "blink")

    def __init__(self, char=" ", fg=DEFAULT_FOREGROUND, bg=DEFAULT_BACKGROUND, blink=False):
        """A cell of the character in PC colours."""
        self.char, self.fg, self.bg, self.blink = char, fg, bg, blink

    def __eq__(self, other):
        """Cells are equal when character, colours and blink are."""
        return (self.char, self.fg, self.bg, self.blink) == (
            other.char, other.fg, other.bg, other.blink)

    def __repr__(self):
        """The cell as its constructor call."""
        return "Cell(%r, fg=%d, bg=%d%s)" % (self.char, self.fg, self.bg,
                                             ", blink" if self.blink else "")


class Screen:
    """A capture of the pane: 25 rows of 80 cells, 1-based, and the cursor."""

    def __init__(self, rows, cursor):
        """A screen of the rows of cells and the cursor."""
        self.rows = rows
        self.cursor = cursor  # (row, column), 1-based

    def __eq__(self, other):
        return isinstance(other, Screen) and (self.rows, self.cursor) == (other.rows, other.cursor)

    def cell(self, row, column):
        """The cell at a 1-based row and column."""
        return self.rows[row - 1][column - 1]

    def text(self, row, first=1, last=COLUMNS):
        """The characters of a row from column `first` to `last`, trailing blanks removed."""
        return "".join(c.char for c in self.rows[row - 1][first - 1:last]).rstrip(" ")

    def raw_text(self, row, first=1, last=COLUMNS):
        """The same, trailing blanks kept."""
        return "".join(c.char for c in self.rows[row - 1][first - 1:last])

    def foregrounds(self, row, first=1, last=COLUMNS):
        """The foreground colours of the non-blank cells in a column range."""
        return {c.fg for c in self.rows[row - 1][first - 1:last] if c.char != " "}

    def backgrounds(self, row, first=1, last=COLUMNS):
        """The background colours of every cell in a column range."""
        return {c.bg for c in self.rows[row - 1][first - 1:last]}

    def dump(self):
        """The screen as text, for failure messages."""
        lines = ["%2d|%s" % (i + 1, self.text(i + 1)) for i in range(len(self.rows))]
        lines.append("cursor at row %d, column %d" % self.cursor)
        return "\n".join(lines)


def _pc_colour(colour, default):
    """A terminal colour number (xterm_screen) as a PC colour: -1 for one the PC has not."""
    if colour is None:
        return default
    if not isinstance(colour, int) or colour >= 16:
        return -1
    return ANSI_TO_PC[colour & 7] + (colour & 8)


def _cell_of(look):
    """The PC cell that a terminal cell shows."""
    fg = _pc_colour(look.fg, DEFAULT_FOREGROUND)
    bg = _pc_colour(look.bg, DEFAULT_BACKGROUND)
    if look.bold and 0 <= fg < 8:
        fg += 8  # a terminal of 8 colours shows the bright ones bold
    if look.reverse:
        fg, bg = bg, fg
    return Cell(look.char, fg, bg, look.blink)


def parse_capture(text, cursor):
    """Turns the output of `capture-pane -p -e` (each row's text and its SGR sequences) into a
    Screen, through the same terminal emulator the measurements use."""
    terminal = XtermTerminal(ROWS, COLUMNS)
    for number, line in enumerate(text.split("\n")[:ROWS], 1):
        # Each row is put at its place, so a row of 80 characters does not wrap into the next.
        terminal.feed("\x1b[%d;1H" % number + line)
    rows = [[_cell_of(terminal.cell(r, c)) for c in range(1, COLUMNS + 1)]
            for r in range(1, ROWS + 1)]
    return Screen(rows, cursor)


class Session:
    """The program running in a tmux server of its own."""

    def __init__(self, binary, work_dir, name="plectra", columns=COLUMNS, rows=ROWS,
                 environment=None):
        """Prepares a session of the binary in work_dir; start() (or the with block) runs it."""
        self.binary = os.path.abspath(binary)
        self.work_dir = os.path.abspath(work_dir)
        self.socket = "plectra-e2e-%s-%d-%d" % (name, os.getpid(), next(_sessions))
        self.columns, self.rows = columns, rows
        # The harness's own files lie apart from the program's working directory.
        self.own_dir = tempfile.mkdtemp(prefix="plectra-e2e-")
        self.files = {key: os.path.join(self.own_dir, key)
                      for key in ("tmux.conf", "status", "before", "after")}
        self.extra_environment = dict(environment or {})
        self.started = False
        self.socket_path = None

    # -- starting and stopping ------------------------------------------------------------

    def __enter__(self):
        """Starts the program; the session closes at the end of the with block."""
        self.start()
        return self

    def __exit__(self, *exc):
        """Closes the session, also after a failure."""
        self.close()
        return False

    def _environment(self):
        """The environment of the tmux commands: this one without TMUX, in a UTF-8 locale."""
        env = {k: v for k, v in os.environ.items() if not k.startswith("TMUX")}
        env.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        return env

    def tmux(self, *args, check=True):
        """Runs a tmux command on this session's server."""
        return subprocess.run(["tmux", "-L", self.socket, "-f", self.files["tmux.conf"], *args],
                              check=check, capture_output=True, text=True,
                              env=self._environment(), timeout=30)

    def start(self):
        """Starts the tmux server with the program in its one pane."""
        with open(self.files["tmux.conf"], "w", encoding="utf-8") as config:
            # No status line, so the pane has all 25 rows.
            config.write("set -g status off\n")
        for key in ("status", "before", "after"):
            if os.path.exists(self.files[key]):
                os.remove(self.files[key])
        q = shlex.quote
        environment = "".join("%s=%s " % (k, q(v)) for k, v in self.extra_environment.items())
        # The status file is written after the program has ended and its stty record after
        # that, so the status file appears last.
        command = ("stty -g > {before}; {env}{binary}; status=$?; stty -g > {after}; "
                   "echo $status > {status}.part && mv {status}.part {status}; "
                   "exec sleep 3600").format(
                       before=q(self.files["before"]), after=q(self.files["after"]),
                       status=q(self.files["status"]), env=environment, binary=q(self.binary))
        self.tmux("new-session", "-d", "-s", "main", "-x", str(self.columns),
                  "-y", str(self.rows), "-c", self.work_dir,
                  "-e", "LANG=C.UTF-8", "-e", "LC_ALL=C.UTF-8", "sh -c " + q(command))
        self.started = True
        self.socket_path = self.tmux("display-message", "-p", "#{socket_path}",
                                     check=False).stdout.strip()

    def close(self):
        """Ends the tmux server and removes the harness's files."""
        if self.started:
            self.tmux("kill-server", check=False)
            self.started = False
            if self.socket_path and os.path.exists(self.socket_path):
                os.remove(self.socket_path)
        shutil.rmtree(self.own_dir, ignore_errors=True)

    # -- keys ------------------------------------------------------------------------------

    def send_text(self, text):
        """Types the text literally, character by character."""
        self.tmux("send-keys", "-t", "main", "-l", text)

    def send_keys(self, *names):
        """Presses keys by their tmux names: Enter, Escape, Left, Up, F1, BSpace, M-a, C-c..."""
        self.tmux("send-keys", "-t", "main", *names)

    def resize(self, columns, rows):
        """Changes the size of the window, and with it of the pane."""
        self.tmux("resize-window", "-t", "main", "-x", str(columns), "-y", str(rows))

    # -- the screen ------------------------------------------------------------------------

    def capture(self):
        """The screen as it stands now (it may be half drawn; see wait_stable)."""
        text = self.tmux("capture-pane", "-p", "-e", "-t", "main").stdout
        position = self.tmux("display-message", "-p", "-t", "main",
                             "#{cursor_y} #{cursor_x}").stdout.split()
        return parse_capture(text, (int(position[0]) + 1, int(position[1]) + 1))

    def wait_stable(self, timeout=10.0, interval=0.075):
        """The screen once two captures `interval` apart are the same."""
        deadline = time.monotonic() + timeout
        previous = self.capture()
        while True:
            time.sleep(interval)
            current = self.capture()
            if current == previous:
                return current
            if time.monotonic() > deadline:
                raise TimeoutError("the screen kept changing:\n" + current.dump())
            previous = current

    def wait_until(self, predicate, timeout=10.0, what="the expected screen"):
        """The first stable screen for which predicate(screen) holds."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.wait_stable(timeout=max(0.5, deadline - time.monotonic()))
            if predicate(screen):
                return screen
            if time.monotonic() > deadline:
                raise TimeoutError("no %s within %.0f s; the screen is:\n%s"
                                   % (what, timeout, screen.dump()))
            time.sleep(0.05)

    # -- the end ---------------------------------------------------------------------------

    def exit_status(self):
        """The program's exit status, or None while it runs."""
        try:
            with open(self.files["status"], encoding="utf-8") as f:
                return int(f.read().strip())
        except FileNotFoundError:
            return None

    def wait_exit(self, timeout=10.0):
        """Waits for the program to end; gives its exit status."""
        deadline = time.monotonic() + timeout
        while True:
            status = self.exit_status()
            if status is not None:
                return status
            if time.monotonic() > deadline:
                raise TimeoutError("the program has not ended; the screen is:\n"
                                   + self.capture().dump())
            time.sleep(0.05)

    def _read(self, key):
        """The text of one of the harness's files."""
        with open(self.files[key], encoding="utf-8") as f:
            return f.read().strip()

    def stty_before(self):
        """The terminal modes (`stty -g`) the shell had before the program started."""
        return self._read("before")

    def stty_after(self):
        """The terminal modes after the program ended."""
        return self._read("after")

    def stty_now(self):
        """The pane's terminal modes at this moment, read from outside the pane."""
        tty = self.tmux("display-message", "-p", "-t", "main", "#{pane_tty}").stdout.strip()
        return subprocess.run(["stty", "-g", "-F", tty], check=True, capture_output=True,
                              text=True).stdout.strip()


class Checks:
    """Collects the results of one test's checks: each is printed as it is made, and a test
    goes on past a failed one, so that one run shows every check that failed."""

    def __init__(self):
        """No checks made yet."""
        self.failures = []

    def reset(self):
        """Forgets the checks of the test before."""
        self.failures = []

    def check(self, condition, message, detail=None):
        """Records the check; gives the condition."""
        if condition:
            print("ok:", message)
        else:
            print("FAIL:", message)
            if detail:
                print(detail)
            self.failures.append(message)
        return condition

    def equal(self, actual, expected, message, detail=None):
        """Checks that actual equals expected, and shows both when not."""
        text = "expected %r, got %r" % (expected, actual)
        return self.check(actual == expected, message,
                          text + ("\n" + detail if detail else ""))


# The checks of the test that runs now; each script's helpers record into it.
checks = Checks()

# The exit status by which CTest shows a script as skipped.
SKIPPED = 77


class EndToEndTest(unittest.TestCase):
    """A test of the real program. Each test gets a scratch working directory (work_dir) and
    the binary and source tree named on the command line; it fails when any of its checks
    failed."""

    binary = None
    source_dir = None

    def setUp(self):
        """A fresh working directory and no checks made yet."""
        checks.reset()
        self.work_dir = tempfile.mkdtemp(prefix="plectra-%s-" % type(self).__name__.lower())
        self.addCleanup(shutil.rmtree, self.work_dir, True)

    def zzt_binary(self):
        """plectra-zzt beside the plectra binary; the test is skipped when it was not built."""
        binary = os.path.join(os.path.dirname(self.binary), "plectra-zzt")
        if not os.path.exists(binary):
            self.skipTest("plectra-zzt not built beside " + self.binary)
        return binary

    def readme_section(self, heading):
        """The README's text from the heading up to the next heading of level 2."""
        with open(os.path.join(self.source_dir, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        start = readme.index(heading)
        end = readme.find("\n## ", start + len(heading))
        return readme[start:end] if end >= 0 else readme[start:]

    def tearDown(self):
        """Fails the test when one of its checks failed."""
        if checks.failures:
            self.fail("%d check(s) failed: %s" % (len(checks.failures),
                                                 "; ".join(checks.failures)))


def main():
    """Runs the script's tests under unittest. argv[1] is the plectra binary, argv[2] the
    source tree. Exits 0 when every test passed, 77 when every test was skipped, else 1."""
    if len(sys.argv) < 2:
        raise SystemExit("usage: %s PLECTRA_BINARY [SOURCE_DIR]" % sys.argv[0])
    EndToEndTest.binary = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        EndToEndTest.source_dir = os.path.abspath(sys.argv[2])
    program = unittest.main(module="__main__", argv=sys.argv[:1], exit=False, verbosity=2)
    result = program.result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(SKIPPED)
    sys.exit(0)


# -- Plectra's own screens and steps, shared by the scripts ---------------------------------

def is_title(screen):
    """The title screen: its box closes on row 5."""
    return screen.text(5).startswith("\u255a")


def editor_shown(screen):
    """The editor screen: the first "═" rule on row 17 and the legend's line row on row 20."""
    return screen.text(17) == "\u2550" * 78 and screen.text(20).startswith(" (A-F)")


def answer(session, text):
    """Types an answer and presses Enter."""
    session.send_text(text)
    session.send_keys("Enter")


def to_menu(session):
    """From the title screen, a key to the main menu."""
    session.wait_until(is_title, what="title screen")
    session.send_text(" ")
    session.wait_until(lambda s: s.text(7) == "your choice :", what="menu")


def open_new_tune(session):
    """From the title screen to the editor of a new tune; gives the editor screen."""
    to_menu(session)
    answer(session, "1")
    return session.wait_until(editor_shown, what="editor after New")


def put_note(session, line_key, fret):
    """Selects the line, presses X and answers the fret question."""
    session.send_text(line_key + "x")
    session.wait_until(lambda s: "number ? " in s.text(11), what="fret prompt")
    answer(session, fret)


def sanitized(binary):
    """True for a build with AddressSanitizer (which, for one, cannot start under a limit on
    its address space)."""
    with open(binary, "rb") as f:
        return b"__asan_init" in f.read()


def to_prompt(session, key):
    """Presses an editor key that asks in the message box, and waits for the question."""
    session.send_text(key)
    session.wait_until(lambda s: "? " in s.text(11), what="question after " + key)


def send_signal(number):
    """A way to end the program: the signal sent to its process."""
    def end(session):
        os.kill(program_pid(session), number)
    return end


def keys(*names):
    """A way to end the program: the keys (tmux names) pressed."""
    def end(session):
        session.send_keys(*names)
    return end


def wait_for_file(path, timeout=10.0):
    """The bytes of the file once it exists and the program has had time to finish it (it
    writes line by line), or None when it does not appear within the timeout."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path):
            time.sleep(0.3)
            with open(path, "rb") as f:
                return f.read()
        time.sleep(0.05)
    return None


def program_pid(session):
    """The pid of the program: the child of the pane's shell."""
    shell = session.tmux("display-message", "-p", "-t", "main", "#{pane_pid}").stdout.strip()
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        children = subprocess.run(["pgrep", "-P", shell], capture_output=True,
                                  text=True).stdout.split()
        if children:
            return int(children[0])
        time.sleep(0.05)
    raise RuntimeError("the program's process was not found")
