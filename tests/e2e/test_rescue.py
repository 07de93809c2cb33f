"""Every end that the user did not choose leaves the tune in a rescue file, in a real terminal
(tmux, 80 x 25).

argv[1]: the plectra binary; argv[2]: the source tree.

For each end of the table below (the fatal error reports 53, 62, 9, 57, 76, 64 and 75,
Ctrl-C in the editor and at a line input, and each ending signal: SIGTERM, SIGHUP, SIGINT,
SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU and SIGXFSZ), with two notes entered:
RESCUE.TUN appears in the working directory, the report of a fatal error stays readable, the
line on standard error names the file and how to load it, `stty -g` afterwards equals the one
before, and the file holds the tune. The first rescue is loaded back with menu choice 2 and the
name "rescue" and shows the same tab rows and code text row as the editor did before the end;
every other rescue of the same notes must be byte for byte that file. A second end while
RESCUE.TUN exists writes RESCUE1.TUN and leaves RESCUE.TUN alone. The terminal closed (tmux
kill-pane) leaves no terminal to read, but RESCUE.TUN. Out of memory (a load of a huge tune
file under `ulimit -v`) ends with the report of error 7 and rescues the notes. After Quit with
"y" and after an untouched New ended by a signal, no rescue file is written.
"""

import os
import re
import shlex
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (EndToEndTest, Session, answer, checks, editor_shown, keys,  # noqa: E402
                     main, open_new_tune, program_pid, put_note, sanitized, send_signal,
                     to_menu, to_prompt)

NOTICE = "plectra: the tune is kept in %s; to load it, choose 2 and type: %s"
# Every signal that ends the program (with status 128 + the signal).
ENDING_SIGNALS = [signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1,
                  signal.SIGUSR2, signal.SIGALRM, signal.SIGXCPU, signal.SIGXFSZ]


def tune_rows(screen):
    """The tab rows and the code text row of the editor."""
    return [screen.text(row) for row in range(3, 9)] + [screen.text(14)]


def enter_notes(session):
    """New, then fret 3 on line F and fret 5 on line A; gives the editor's tune rows."""
    open_new_tune(session)
    put_note(session, "f", "3")
    put_note(session, "a", "5")
    return tune_rows(session.wait_until(lambda s: editor_shown(s) and "++a" in s.text(14),
                                        what="editor with two notes"))


def load_after_sure(name):
    def end(session):
        to_prompt(session, "l")
        answer(session, "y")
        session.wait_until(lambda s: "filename :? " in s.text(11), what="load question")
        answer(session, name)
    return end


def save_as(name):
    def end(session):
        to_prompt(session, "s")
        answer(session, name)
    return end


def cut_tune_file():
    return b" 3 \r\nc\r\n 1 \r\n"


def wide_tune_file():
    """A column count of 51, beyond the grids: error 9 once the fret of column 51 is read."""
    cells = b" 0 \r\n\r\n" * (51 * 6)
    return b" 51 \r\n\r\n 0 \r\n 0 \r\n" + cells + b" 6 \r\n"


def print_after_sure(session):
    to_prompt(session, "p")
    answer(session, "y")


# name, files to put in the working directory, what ends it, the exit status.
ENDS = [
    ("error 53: L of a mistyped name", {}, load_after_sure("mistyped"), 1),
    ("error 62: L of a file cut short", {"CUT.TUN": cut_tune_file()}, load_after_sure("cut"), 1),
    ("error 9: L of a column count beyond the grids", {"WIDE.TUN": wide_tune_file()},
     load_after_sure("wide"), 1),
    # No print spooler to be found: error 57.
    ("error 57: P without a spooler", {}, print_after_sure, 1, {"PATH": "/nonexistent"}),
    ("error 76: S into a missing directory", {}, save_as("nodir/x"), 1),
    ("error 64: S of a name with *", {}, save_as("w*"), 1),
    ("error 75: S over a directory", {"LOCKED.TUN/": None}, save_as("locked"), 1),
    ("Ctrl-C", {}, keys("C-c"), 130),
    ("Ctrl-C at a line input", {}, lambda s: (to_prompt(s, "x"), s.send_keys("C-c")), 130),
] + [("signal %s" % signal.Signals(n).name, {}, send_signal(n), 128 + n) for n in ENDING_SIGNALS]


def prepare(work_dir, files):
    for name, data in files.items():
        path = os.path.join(work_dir, name)
        if name.endswith("/"):
            os.makedirs(path, exist_ok=True)
        else:
            with open(path, "wb") as f:
                f.write(data)


def clean(work_dir):
    for name in os.listdir(work_dir):
        path = os.path.join(work_dir, name)
        if os.path.isdir(path):
            os.rmdir(path)
        else:
            os.remove(path)


def visible(screen, text):
    """True when the text stands on the screen, also when it wraps onto the next row."""
    return text in "".join(screen.raw_text(row) for row in range(1, 26))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def rescued_end(binary, work_dir, end, expected_name="RESCUE.TUN"):
    """Runs one end after two notes; gives the rows before the end, or None when it failed."""
    name, files, finish, status = end[:4]
    environment = end[4] if len(end) > 4 else None
    prepare(work_dir, files)
    with Session(binary, work_dir, "rescue", environment=environment) as session:
        rows = enter_notes(session)
        finish(session)
        checks.equal(session.wait_exit(), status, name + ": exit status")
        checks.equal(session.stty_after(), session.stty_before(), name + ": terminal modes")
        screen = session.wait_stable()
        report = re.match(r"error (\d+):", name)
        if report:
            checks.check(visible(screen, "Error %s at pgm-ctr: " % report.group(1)),
                         name + ": the report", screen.dump())
        load_name = expected_name[:-4].lower()
        checks.check(visible(screen, NOTICE % (expected_name, load_name)),
                     name + ": the notice names %s" % expected_name, screen.dump())
    checks.check(os.path.isfile(os.path.join(work_dir, expected_name)),
                 name + ": %s written" % expected_name)
    return rows


def loaded_rows(binary, work_dir, name):
    """The editor's tune rows after the menu's 2 and the name."""
    with Session(binary, work_dir, "rescue-load") as session:
        to_menu(session)
        answer(session, "2")
        session.wait_until(lambda s: "filename :? " in s.text(11), what="load question")
        answer(session, name)
        return tune_rows(session.wait_until(editor_shown, what="editor after the load"))


def huge_tune_file():
    return b" 1 \r\n" + b"c" * (16 << 20) + b"\r\n"


def limited(binary):
    """A script that runs the program with 16 MB of address space (it needs about 7 MB)."""
    handle, wrapper = tempfile.mkstemp(prefix="plectra-limited-")
    with os.fdopen(handle, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\nulimit -v 16384\nexec %s\n" % shlex.quote(binary))
    os.chmod(wrapper, 0o755)
    return wrapper


class RescueTest(EndToEndTest):
    """A rescue file on every end the user did not choose, and none on Quit or an untouched
    New."""

    def test_every_end_the_user_did_not_choose_keeps_the_tune(self):
        binary, work_dir = self.binary, self.work_dir
        # The first end: the rescue loads back as the tune was.
        first = ENDS[0]
        rows = rescued_end(binary, work_dir, first)
        rescue = os.path.join(work_dir, "RESCUE.TUN")
        reference = read(rescue)
        checks.equal(loaded_rows(binary, work_dir, "rescue"), rows,
                     "the rescue loads back to the same tab and code text")
        # A second end while it exists: RESCUE1.TUN, RESCUE.TUN untouched.
        ctrl_c = next(end for end in ENDS if end[0] == "Ctrl-C")
        rescued_end(binary, work_dir, ctrl_c, "RESCUE1.TUN")
        checks.equal(read(rescue), reference, "RESCUE.TUN untouched by the second rescue")
        checks.equal(read(os.path.join(work_dir, "RESCUE1.TUN")), reference,
                     "RESCUE1.TUN holds the same tune")
        clean(work_dir)

        for end in ENDS[1:]:
            rescued_end(binary, work_dir, end)
            if os.path.exists(rescue):
                checks.equal(read(rescue), reference, end[0] + ": the same tune rescued")
            clean(work_dir)

        # Out of memory: a tune file whose code text is larger than the memory the process may
        # have, loaded over the notes: the report of error 7, and the notes rescued.
        if sanitized(binary):
            print("skipped: out of memory: the binary is built with AddressSanitizer")
        else:
            wrapper = limited(binary)
            end = ("error 7: out of memory in L", {"HUGE.TUN": huge_tune_file()},
                   load_after_sure("huge"), 1)
            rescued_end(wrapper, work_dir, end)
            checks.equal(read(rescue), reference, end[0] + ": the same tune rescued")
            os.remove(wrapper)
            clean(work_dir)

        # The terminal closed: nothing to read the notice on, but the file.
        with Session(binary, work_dir, "rescue-closed") as session:
            enter_notes(session)
            pid = program_pid(session)
            session.tmux("kill-pane", "-t", "main", check=False)
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline and os.path.exists("/proc/%d" % pid):
                time.sleep(0.05)
        checks.equal(read(rescue) if os.path.exists(rescue) else None, reference,
                     "terminal closed: RESCUE.TUN written")
        clean(work_dir)

        # Ends with nothing to rescue.
        with Session(binary, work_dir, "rescue-quit") as session:
            enter_notes(session)
            to_prompt(session, "q")
            answer(session, "y")
            checks.equal(session.wait_exit(), 0, "Quit with y: exit status")
        with Session(binary, work_dir, "rescue-untouched") as session:
            open_new_tune(session)
            os.kill(program_pid(session), signal.SIGTERM)
            checks.equal(session.wait_exit(), 143, "untouched New, SIGTERM: exit status")
            screen = session.wait_stable()
            checks.check(not visible(screen, "plectra: the tune is kept"),
                         "untouched New: no notice", screen.dump())
        checks.equal(os.listdir(work_dir), [], "no rescue file after Quit or an untouched New")


if __name__ == "__main__":
    main()
