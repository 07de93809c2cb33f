"""Signals and a terminal that goes away, in a real terminal (tmux, 80 x 25).

argv[1]: the plectra binary; argv[2]: the source tree.

1. Every signal that ends a program (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2,
   SIGALRM, SIGXCPU, SIGXFSZ), sent to the process in the editor and at the "number ?" prompt:
   exit status 128 + the signal, and `stty -g` afterwards equal to the one before.
2. SIGPIPE does not end it: the editor still takes keys.
3. SIGTSTP under a bash with job control, then its fg: while stopped the terminal has the
   shell's modes and its screen is cleared and written over from outside; once continued, the
   same screen cell for cell, keys work, and Quit leaves the shell's modes. The same for SIGSTOP
   and SIGCONT. Without job control (the pane's plain sh)
   the system discards SIGTSTP, and the program goes on in its modes.
4. The terminal closed (tmux kill-pane) during the (W)ait pictures while the program never
   sees a SIGHUP (it runs with SIGHUP blocked, as under a parent that keeps the hang-up from
   it): the process is gone within a second.
5. A print whose spooler hangs (a stand-in lp that sleeps), then SIGTERM: exit status 143
   within a second, and the stand-in is gone.
"""

import os
import shlex
import signal
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (EndToEndTest, Session, answer, checks, editor_shown, main,  # noqa: E402
                     open_new_tune, program_pid, put_note)

ENDING = ("SIGTERM", "SIGHUP", "SIGINT", "SIGQUIT", "SIGUSR1", "SIGUSR2", "SIGALRM", "SIGXCPU",
          "SIGXFSZ")
GREEN = 2

def process_state(pid):
    """The state letter of /proc/PID/stat (R, S, T, ...), or None when the process is gone."""
    try:
        with open("/proc/%d/stat" % pid, encoding="ascii") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return None


def gone_within(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if process_state(pid) in (None, "Z"):
            return True
        time.sleep(0.02)
    return False


def to_prompt(session):
    open_new_tune(session)
    session.send_text("x")
    session.wait_until(lambda s: "number ? " in s.text(11), what="fret prompt")


def ending_signal(binary, work_dir, name, place, reach):
    number = getattr(signal, name)
    what = "%s %s" % (name, place)
    with Session(binary, work_dir, "signal") as session:
        reach(session)
        checks.check(session.stty_now() != session.stty_before(),
                     what + ": the program runs the terminal in modes of its own")
        os.kill(program_pid(session), number)
        checks.equal(session.wait_exit(timeout=5), 128 + number, what + ": exit status")
        checks.equal(session.stty_after(), session.stty_before(), what + ": stty -g as before")


def broken_pipe_ignored(binary, work_dir):
    with Session(binary, work_dir, "sigpipe") as session:
        open_new_tune(session)
        os.kill(program_pid(session), signal.SIGPIPE)
        session.send_text("c")
        screen = session.wait_until(lambda s: s.foregrounds(5, 1, 2) == {GREEN},
                                    what="line C selected after SIGPIPE")
        checks.check(session.exit_status() is None and editor_shown(screen),
                     "SIGPIPE: the program goes on and takes keys")


def child_of(pid):
    """The pid of the first child of a process."""
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/task/%d/children" % (pid, pid), encoding="ascii") as f:
                children = f.read().split()
        except FileNotFoundError:
            children = []
        if children:
            return int(children[0])
        time.sleep(0.05)
    raise RuntimeError("no child of %d" % pid)


def job_control_shell(binary, work_dir):
    """A bash with job control that runs the program as its foreground job and, each time the
    job stops, waits for the file "fg" to appear and then takes it back with fg, as a user at
    an interactive shell would."""
    wrapper = os.path.join(work_dir, "with-job-control")
    go = os.path.join(work_dir, "fg")
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write("#!/bin/bash\nset -m\n%s\nstatus=$?\n"
                "while [ -n \"$(jobs -s)\" ]; do\n"
                "  while [ ! -e %s ]; do sleep 0.05; done\n"
                "  rm -f %s\n  fg >/dev/null\n  status=$?\ndone\nexit $status\n"
                % (shlex.quote(binary), shlex.quote(go), shlex.quote(go)))
    os.chmod(wrapper, 0o755)
    return wrapper, go


def overwrite_screen(session):
    """Clears the pane's screen and writes a line on it, as another program would, through the
    pane's terminal."""
    tty = session.tmux("display-message", "-p", "-t", "main", "#{pane_tty}").stdout.strip()
    with open(tty, "w", encoding="ascii") as terminal:
        terminal.write("\033[H\033[2Jwritten while stopped")


def stop_and_continue(binary, work_dir, stop_signal):
    name = "SIGTSTP and fg" if stop_signal == signal.SIGTSTP else "SIGSTOP and SIGCONT"
    wrapper, go = job_control_shell(binary, work_dir)
    with Session(wrapper if stop_signal == signal.SIGTSTP else binary, work_dir,
                 "stop") as session:
        open_new_tune(session)
        put_note(session, "a", "7")
        before = session.wait_until(lambda s: "7" in s.text(3), what="a note put")
        pid = program_pid(session)
        if stop_signal == signal.SIGTSTP:
            pid = child_of(pid)
        os.kill(pid, stop_signal)
        deadline = time.monotonic() + 5
        while process_state(pid) != "T" and time.monotonic() < deadline:
            time.sleep(0.02)
        checks.equal(process_state(pid), "T", name + ": the process is stopped")
        # Something else draws on the terminal meanwhile, so only a repaint brings the screen
        # back.
        overwrite_screen(session)
        session.wait_until(lambda s: s.text(1).startswith("written while stopped"),
                           what="the screen written over while the program is stopped")
        if stop_signal == signal.SIGTSTP:
            checks.equal(session.stty_now(), session.stty_before(),
                         name + ": while stopped, the terminal has the shell's modes")
            with open(go, "w", encoding="ascii"):
                pass
        else:
            os.kill(pid, signal.SIGCONT)
        try:
            after = session.wait_until(lambda s: s == before, what="the screen repainted")
        except TimeoutError:
            after = session.wait_stable()
        checks.check(after == before, name + ": the same screen, cell for cell",
                     "before:\n%s\nafter:\n%s" % (before.dump(), after.dump()))
        checks.check(session.stty_now() != session.stty_before(),
                     name + ": the program's modes again")
        session.send_text("c")
        screen = session.wait_until(lambda s: s.foregrounds(5, 1, 2) == {GREEN},
                                    what="line C selected after the continue")
        checks.check(editor_shown(screen), name + ": keys work")
        session.send_text("q")
        session.wait_until(lambda s: "sure (y/n) ? " in s.text(11), what="quit question")
        answer(session, "y")
        checks.equal(session.wait_exit(), 0, name + ": Quit afterwards gives status 0")
        checks.equal(session.stty_after(), session.stty_before(), name + ": stty -g as before")


def stop_without_job_control(binary, work_dir):
    """Without a shell that controls jobs the system discards SIGTSTP: the program goes on."""
    with Session(binary, work_dir, "orphan-stop") as session:
        before = open_new_tune(session)
        os.kill(program_pid(session), signal.SIGTSTP)
        time.sleep(0.3)
        session.send_text("c")
        screen = session.wait_until(lambda s: s.foregrounds(5, 1, 2) == {GREEN},
                                    what="line C selected after a discarded SIGTSTP")
        checks.check(editor_shown(screen) and screen.text(20) == before.text(20),
                     "SIGTSTP without job control: the editor goes on and takes keys")
        checks.check(session.stty_now() != session.stty_before(),
                     "SIGTSTP without job control: the program keeps its modes")


def hang_up_without_sighup(binary, work_dir):
    wrapper = os.path.join(work_dir, "without-sighup")
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write("#!%s\nimport os, signal, sys\n"
                "signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGHUP})\n"
                "os.execv(%r, [%r])\n" % (sys.executable, binary, binary))
    os.chmod(wrapper, os.stat(wrapper).st_mode | stat.S_IXUSR)
    with Session(wrapper, work_dir, "hangup") as session:
        open_new_tune(session)
        pid = program_pid(session)
        session.send_text("w")
        time.sleep(0.3)
        session.tmux("kill-pane", "-t", "main", check=False)
        checks.check(gone_within(pid, 1.0),
                     "(W)ait, terminal closed without a SIGHUP: the process is gone within 1 s")
        if process_state(pid) not in (None, "Z"):
            os.kill(pid, signal.SIGKILL)


def signal_during_a_hanging_print(binary, work_dir):
    tools = os.path.join(work_dir, "spooler")
    os.mkdir(tools)
    pid_file = os.path.join(work_dir, "lp.pid")
    scripts = {"lp": "#!/bin/sh\necho $$ > %s\nexec sleep 60\n" % pid_file,
               "lpoptions": "#!/bin/sh\nexit 1\n"}
    for name, text in scripts.items():
        path = os.path.join(tools, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        os.chmod(path, 0o755)
    environment = {"PATH": tools + ":" + os.environ.get("PATH", "/usr/bin:/bin")}
    with Session(binary, work_dir, "print", environment=environment) as session:
        open_new_tune(session)
        put_note(session, "f", "3")
        session.wait_until(lambda s: "g" in s.text(14), what="a note put")
        session.send_text("p")
        session.wait_until(lambda s: "sure (y/n) ? " in s.text(11), what="print question")
        answer(session, "y")
        deadline = time.monotonic() + 5
        while not os.path.exists(pid_file) and time.monotonic() < deadline:
            time.sleep(0.02)
        time.sleep(0.1)
        with open(pid_file, encoding="ascii") as f:
            stand_in = int(f.read().strip())
        sent = time.monotonic()
        os.kill(program_pid(session), signal.SIGTERM)
        status = session.wait_exit(timeout=5)
        elapsed = time.monotonic() - sent
        checks.equal(status, 143, "SIGTERM during a hanging print: exit status")
        checks.check(elapsed < 1.0, "SIGTERM during a hanging print: ended within 1 s (%.2f s)"
                     % elapsed)
        checks.check(gone_within(stand_in, 1.0), "the hanging stand-in lp is gone")
        checks.equal(session.stty_after(), session.stty_before(), "print: stty -g as before")


class SignalsTest(EndToEndTest):
    """Every ending signal in the editor and at a prompt, stop and continue, a hang-up, a signal
    during a hanging print."""

    def test_every_ending_signal(self):
        for name in ENDING:
            for where, reach in (("in the editor", open_new_tune), ("at a prompt", to_prompt)):
                with self.subTest(name + " " + where):
                    ending_signal(self.binary, self.work_dir, name, where, reach)

    def test_a_broken_pipe_is_ignored(self):
        broken_pipe_ignored(self.binary, self.work_dir)

    def test_stop_and_continue(self):
        for stop in (signal.SIGTSTP, signal.SIGSTOP):
            with self.subTest(signal.Signals(stop).name):
                stop_and_continue(self.binary, self.work_dir, stop)

    def test_a_stop_without_job_control(self):
        stop_without_job_control(self.binary, self.work_dir)

    def test_a_hang_up_without_sighup(self):
        hang_up_without_sighup(self.binary, self.work_dir)

    def test_a_signal_during_a_hanging_print(self):
        signal_during_a_hanging_print(self.binary, self.work_dir)


if __name__ == "__main__":
    main()
