"""Every way out of the program gives the shell back the terminal modes it had, in a real
terminal (tmux, 80 x 25).

argv[1]: the plectra binary; argv[2]: the source tree.

Each way out is one row of the table below: how the program is brought to the place where it
ends, how it is ended, the exit status it gives, and a text that must stay readable in the pane
once it has ended. For every row, `stty -g` taken by the shell after the program ended must equal
the one taken before it started; while the program runs, the modes must differ (it runs the
terminal raw), which shows that the comparison can fail. The modes that tmux keeps for the pane
(cursor shown, keypad and cursor-key modes, alternate screen, insert, origin, autowrap, mouse)
must afterwards be those of a pane in which no program ran.

Ways out: the farewell from the menu and from the editor's Quit; the fatal error reports of a
missing tune file (53), a tune file that ends early (62), a column count beyond the grids (9),
a save into a missing directory (76) and a name with "*" (64); the break key Ctrl-C in the
editor and at a line input; SIGINT, SIGTERM (also while the (W)ait pictures run) and SIGHUP sent
to the process; the terminal closed (tmux kill-pane), after which the process must be gone
(there is no terminal left whose modes could be read); and running out of memory, which ends
with the fatal error report of error 7: reached by loading a tune file whose code text is larger
than the memory the process may have (ulimit -v); skipped for a build with AddressSanitizer,
which cannot run under such a limit. After the report of a save into a missing directory
("nodir/x"), the pane holds the program's whole last screen in its colours: the report, the code
text and the legend below.
"""

import os
import shlex
import signal
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (EndToEndTest, Session, answer, checks, keys, main,  # noqa: E402
                     open_new_tune, program_pid, sanitized, send_signal, to_menu,
                     to_prompt)

FAREWELL = "Plectra, from the Plectra project: we hope you enjoyed it. Thanks for using it!"
CODE_ROW_LABEL = "Zzt code : #PLAY"


def tune_file(columns, last_line=True):
    """A tune file of the given column count, all cells empty; without its last line if asked."""
    lines = [" %d " % columns, "ceg", " 0 ", " 0 "]
    for _ in range(columns):
        for _ in range(6):
            lines += [" 0 ", ""]
    if last_line:
        lines.append(" 6 ")
    return "".join(line + "\r\n" for line in lines).encode("ascii")


# -- reaching a place in the program ----------------------------------------------------------

def to_editor(session):
    open_new_tune(session)


def load_from_menu(name):
    def steps(session):
        to_menu(session)
        answer(session, "2")
        session.wait_until(lambda s: "filename :? " in s.text(11), what="load question")
        answer(session, name)
    return steps


def save_from_editor(name):
    def steps(session):
        to_editor(session)
        to_prompt(session, "s")
        answer(session, name)
    return steps


# -- ending it --------------------------------------------------------------------------------

def nothing(session):
    pass


# One row per way out: name, files to put in the working directory, the steps to where it ends,
# what ends it, the exit status, a text that must be visible on some row afterwards, and
# whether the program runs under a memory limit.
WAYS_OUT = [
    ("farewell from the menu", {}, to_menu, lambda s: answer(s, "3"), 0, FAREWELL),
    ("farewell from the editor's Quit", {}, lambda s: (to_editor(s), to_prompt(s, "q")),
     lambda s: answer(s, "y"), 0, FAREWELL),
    ("error 53: load of a missing tune file", {}, load_from_menu("missing"), nothing, 1,
     "Error 53 at pgm-ctr: 3110"),
    ("error 62: a tune file that ends early", {"SHORT.TUN": tune_file(2, last_line=False)},
     load_from_menu("short"), nothing, 1, "Error 62 at pgm-ctr: 3130"),
    ("error 9: a column count beyond the grids", {"WIDE.TUN": tune_file(51)},
     load_from_menu("wide"), nothing, 1, "Error 9 at pgm-ctr: 2010"),
    ("error 76: a save into a missing directory", {}, save_from_editor("nodir/song"), nothing,
     1, "Error 76 at pgm-ctr: 3120"),
    ("error 64: a name holding *", {}, save_from_editor("so*ng"), nothing, 1,
     "Error 64 at pgm-ctr: 3120"),
    ("Ctrl-C in the editor", {}, to_editor, keys("C-c"), 130, CODE_ROW_LABEL),
    ("Ctrl-C at a line input", {}, lambda s: (to_editor(s), to_prompt(s, "x")), keys("C-c"),
     130, "number ? "),
    ("SIGINT", {}, to_editor, send_signal(signal.SIGINT), 130, CODE_ROW_LABEL),
    ("SIGTERM", {}, to_editor, send_signal(signal.SIGTERM), 143, CODE_ROW_LABEL),
    ("SIGTERM while the (W)ait pictures run", {},
     lambda s: (to_editor(s), s.send_text("w"), time.sleep(0.5)),
     send_signal(signal.SIGTERM), 143, None),
    ("SIGHUP", {}, to_editor, send_signal(signal.SIGHUP), 129, CODE_ROW_LABEL),
]


# The terminal's own modes that a full-screen program switches and must switch back, as tmux
# reports them for the pane: cursor shown, application keypad and cursor keys, the alternate
# screen, insert and origin mode, autowrap, mouse reporting.
PANE_MODES = ("#{cursor_flag} #{keypad_flag} #{keypad_cursor_flag} #{alternate_on} "
              "#{insert_flag} #{origin_flag} #{wrap_flag} #{mouse_any_flag} "
              "#{mouse_standard_flag} #{mouse_button_flag} #{mouse_sgr_flag}")


def pane_modes(session):
    return session.tmux("display-message", "-p", "-t", "main", PANE_MODES).stdout.strip()


def fresh_pane_modes(work_dir):
    """The modes of a pane in which no program has run (the shell only waits)."""
    with Session("/bin/true", work_dir, "exits-fresh") as session:
        session.wait_exit()
        return pane_modes(session)


def visible(screen, text):
    return any(text in screen.text(row) for row in range(1, 26))


def run_way_out(binary, work_dir, way_out, fresh_modes):
    name, files, steps, end, status, text = way_out
    for file_name, data in files.items():
        with open(os.path.join(work_dir, file_name), "wb") as f:
            f.write(data)
    with Session(binary, work_dir, "exits") as session:
        steps(session)
        if end is not nothing:
            checks.check(session.stty_now() != session.stty_before(),
                         name + ": the program runs the terminal in modes of its own")
        end(session)
        checks.equal(session.wait_exit(), status, name + ": exit status")
        checks.equal(session.stty_after(), session.stty_before(),
                     name + ": terminal modes as before")
        checks.equal(pane_modes(session), fresh_modes,
                     name + ": keypad, cursor, screen and mouse modes as in a fresh pane")
        if text is not None:
            screen = session.wait_stable()
            checks.check(visible(screen, text), name + ": %r still readable" % text,
                         screen.dump())


def terminal_closed(binary, work_dir):
    """tmux kill-pane closes the terminal: the program must end, not linger or spin."""
    with Session(binary, work_dir, "exits-closed") as session:
        to_editor(session)
        pid = program_pid(session)
        session.tmux("kill-pane", "-t", "main", check=False)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and os.path.exists("/proc/%d" % pid):
            time.sleep(0.05)
        checks.check(not os.path.exists("/proc/%d" % pid),
                     "terminal closed (kill-pane): the program has ended within 5 s")


def whole_last_screen(binary, work_dir):
    """After the fatal error report of a save into a missing directory, the terminal keeps the
    program's whole last screen in its colours, not only the rows down to the cursor: the report
    on its row, the code text below it and the legend below that."""
    with Session(binary, work_dir, "exits-last-screen") as session:
        to_editor(session)
        session.send_text("fx")
        session.wait_until(lambda s: "number ? " in s.text(11), what="fret prompt")
        answer(session, "3")
        session.wait_until(lambda s: s.text(14) == CODE_ROW_LABEL + " g", what="a note put")
        to_prompt(session, "s")
        answer(session, "nodir/x")
        checks.equal(session.wait_exit(), 1, "last screen after error 76: exit status")
        screen = session.wait_stable()
        dump = screen.dump()
        expected_rows = {
            8: "F\u2500\u25003\u2500",
            11: "                             \u2551filename :? nodir/x    \u2551",
            13: "Error 76 at pgm-ctr: 3120",
            14: CODE_ROW_LABEL + " g",
            17: "\u2550" * 78,
            18: " (N)ew        (S)ave          (L)oad          (Q)uit         (H)elp",
            20: " (A-F)choose line     (+/-)Line up/down     (X)put note       (M)cancel",
            22: " (P)rint zzt code      save (Z)zt code       sa(V)e tab     (W)ait !",
            23: "\u2550" * 78,
        }
        for row, text in expected_rows.items():
            checks.equal(screen.text(row), text, "last screen after error 76: row %d" % row, dump)
        checks.equal(screen.foregrounds(14), {3}, "last screen: the code text in cyan")
        checks.equal(screen.foregrounds(18, 2, 4), {5}, "last screen: legend key letters magenta")
        checks.equal(screen.backgrounds(11, 30, 54), {4}, "last screen: the message box on red")
        checks.check("PLECTRA" in screen.text(1), "last screen after error 76: the title row",
                     dump)
        # Below the last row that is not blank comes only the line that names a rescue file.
        below = [screen.text(row) for row in range(24, 26) if screen.text(row)]
        checks.check(all(line.startswith("plectra: ") for line in below) and len(below) <= 1,
                     "last screen: nothing below the last row but the rescue line", dump)


def out_of_memory(binary, work_dir, fresh_modes):
    """A tune file whose code text needs more memory than the process may have: the load runs
    out of memory (std::bad_alloc), which ends the program with the report of error 7."""
    if sanitized(binary):
        print("skipped: out of memory: the binary is built with "
              "AddressSanitizer")
        return
    with open(os.path.join(work_dir, "HUGE.TUN"), "wb") as f:
        f.write(b" 1 \r\n")
        f.write(b"c" * (16 << 20))
        f.write(b"\r\n")
    wrapper = os.path.join(work_dir, "limited")
    with open(wrapper, "w", encoding="utf-8") as f:
        # The program itself needs about 7 MB of address space; 16 MB leaves no room for a
        # code text of 16 MB.
        f.write("#!/bin/sh\nulimit -v 16384\nexec %s\n" % shlex.quote(binary))
    os.chmod(wrapper, os.stat(wrapper).st_mode | stat.S_IXUSR)
    way_out = ("out of memory in a load: the fatal error report of error 7", {},
               load_from_menu("huge"), nothing, 1, "Error 7 at pgm-ctr: 4010")
    run_way_out(wrapper, work_dir, way_out, fresh_modes)
    os.remove(os.path.join(work_dir, "HUGE.TUN"))


class ExitsTest(EndToEndTest):
    """Every way out gives the terminal back as it was, with its status and its last screen."""

    def test_every_way_out(self):
        binary, work_dir = self.binary, self.work_dir
        fresh_modes = fresh_pane_modes(work_dir)
        for way_out in WAYS_OUT:
            with self.subTest(way_out[0]):
                run_way_out(binary, work_dir, way_out, fresh_modes)
        terminal_closed(binary, work_dir)
        out_of_memory(binary, work_dir, fresh_modes)
        whole_last_screen(binary, work_dir)


if __name__ == "__main__":
    main()
