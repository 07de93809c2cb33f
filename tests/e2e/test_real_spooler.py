"""Printing through the real print spooler: a private CUPS daemon and the real program in tmux.

argv[1]: the plectra binary; argv[2]: the source tree.

A CUPS scheduler of its own runs from a temporary directory (every folder of cups-files.conf
there, listening only on a socket in it, browsing and the web interface off). Its one queue,
the default destination, is a raw queue whose device is a tiny backend script in the private
ServerBin that copies the job to a file. The program runs with CUPS_SERVER pointing at that
socket and with PRINTER and LPDEST unset.

1. Notes entered, P and "y": the file receives "#PLAY ", the code text shown on the editor
   screen and CR LF, byte for byte, and the program goes on.
2. The destination reports media-empty (its backend said so for an earlier job): P and "y"
   end the program with "Error 27 at pgm-ctr: 3420" and exit status 1; nothing is printed.
3. The queue rejects jobs (cupsreject): the print ends with error 57.
4. No scheduler at all: the print ends with error 57.

Without cupsd, lp, lpadmin and lpoptions (packages cups-daemon and cups-client) the test says
it is skipped and why, and exits with status 77, which CTest reports as skipped.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, Session, checks, main  # noqa: E402

PRINTER_LOCATION = 3420
QUEUE = "plectra-test"
TIMEOUT = 15.0

BACKEND = """#!/bin/sh
# Copies the job to the file named in the device URI; reports the media empty (and stops the
# queue) while a file of that name with ".nopaper" added exists, and the media back otherwise.
if [ $# -eq 0 ]; then echo 'direct plectrafile "Unknown" "Plectra test file"'; exit 0; fi
out="${DEVICE_URI#plectrafile:}"
if [ -e "$out.nopaper" ]; then echo "STATE: +media-empty-error" >&2; exit 4; fi
echo "STATE: -media-empty-error" >&2
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
exit 0
"""


def skip(reason):
    """Ends the test as skipped: CTest shows the script as skipped when all its tests were."""
    print("skipped:", reason)
    raise unittest.SkipTest(reason)


class PrivateCups:
    """A CUPS scheduler of its own in a temporary directory."""

    def __init__(self):
        """Writes the configuration of a scheduler of its own in a scratch directory."""
        self.dir = tempfile.mkdtemp(prefix="plectra-cups-")
        self.socket = os.path.join(self.dir, "cups.sock")
        self.output = os.path.join(self.dir, "printed.prn")
        self.process = None
        d = self.dir
        for sub in ("etc", "bin/backend", "bin/daemon", "bin/filter", "spool/tmp", "cache",
                    "state", "log", "home"):
            os.makedirs(os.path.join(d, sub), exist_ok=True)
        # The scheduler starts its helpers through cups-exec in ServerBin.
        system_daemon = "/usr/lib/cups/daemon"
        if os.path.isdir(system_daemon):
            for name in os.listdir(system_daemon):
                os.symlink(os.path.join(system_daemon, name), os.path.join(d, "bin/daemon", name))
        backend = os.path.join(d, "bin/backend/plectrafile")
        with open(backend, "w") as f:
            f.write(BACKEND)
        os.chmod(backend, 0o700)  # run as root, as cupsd does for a backend only root may use
        with open(os.path.join(d, "etc/cupsd.conf"), "w") as f:
            f.write("Listen %s\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                    "LogLevel warn\n<Location />\n  Order allow,deny\n  Allow localhost\n"
                    "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                    "  </Limit>\n</Policy>\n" % self.socket)
        with open(os.path.join(d, "etc/cups-files.conf"), "w") as f:
            f.write("ServerRoot {d}/etc\nServerBin {d}/bin\nRequestRoot {d}/spool\n"
                    "TempDir {d}/spool/tmp\nCacheDir {d}/cache\nStateDir {d}/state\n"
                    "AccessLog {d}/log/access_log\nErrorLog {d}/log/error_log\n"
                    "PageLog {d}/log/page_log\nPrintcap {d}/printcap\n".format(d=d))

    def environment(self):
        """The environment of the spooler's clients: this scheduler, no chosen destination,
        no user's own lpoptions file."""
        env = {k: v for k, v in os.environ.items() if k not in ("PRINTER", "LPDEST")}
        env.update({"CUPS_SERVER": self.socket, "HOME": os.path.join(self.dir, "home")})
        return env

    def run(self, *command, stdin_bytes=None):
        """Runs a CUPS command against this scheduler."""
        return subprocess.run(list(command), env=self.environment(), input=stdin_bytes,
                              capture_output=True, timeout=30)

    def start(self):
        """Starts the scheduler; True once it answers."""
        d = self.dir
        self.process = subprocess.Popen(
            ["cupsd", "-f", "-c", d + "/etc/cupsd.conf", "-s", d + "/etc/cups-files.conf"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return False
            if b"scheduler is running" in self.run("lpstat", "-r").stdout:
                return True
            time.sleep(0.05)
        return False

    def log(self):
        """The end of the scheduler's error log."""
        try:
            with open(os.path.join(self.dir, "log/error_log"), errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return "(no log)"

    def stop(self):
        """Stops the scheduler."""
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def close(self):
        """Stops the scheduler and removes its directory."""
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def state_reasons(self):
        """The queue's printer-state-reasons."""
        for option in self.run("lpoptions").stdout.decode(errors="replace").split():
            if option.startswith("printer-state-reasons="):
                return option.split("=", 1)[1]
        return ""


def wait_for(predicate, timeout=TIMEOUT):
    """True once predicate() holds, False when the timeout passes first."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


def start_editor(binary, work_dir, cups, name):
    """The program started, its title passed and New chosen; the session in the editor."""
    session = Session(binary, work_dir, name, environment={"CUPS_SERVER": cups.socket,
                                                           "HOME": cups.environment()["HOME"]})
    session.start()
    session.wait_until(lambda s: s.text(5).startswith("\u255a"), TIMEOUT, "the title screen")
    session.send_text(" ")
    session.wait_until(lambda s: "your choice :" in s.text(7) or "your choice" in s.dump(),
                       TIMEOUT, "the main menu")
    session.send_text("1")
    session.send_keys("Enter")
    session.wait_until(lambda s: s.text(14).startswith("Zzt code : #PLAY"), TIMEOUT,
                       "the editor screen")
    return session


def print_code(session):
    """Presses P and answers y."""
    session.send_text("p")
    session.wait_until(lambda s: "sure (y/n) ?" in s.text(11), TIMEOUT, "the print question")
    session.send_text("y")
    session.send_keys("Enter")


def fatal_report(session):
    """The fatal error report's line on the screen the program left, or ""."""
    screen = session.capture()
    for row in range(25, 0, -1):
        if screen.text(row).startswith("Error "):
            return screen.text(row)
    return ""


def expect_fault(binary, work_dir, cups, name, error_number, what):
    """Prints and checks that the program ends with the fatal error report of the number."""
    session = start_editor(binary, work_dir, cups, name)
    try:
        print_code(session)
        status = session.wait_exit(TIMEOUT)
        checks.equal(status, 1, what + ": the program ends with exit status 1",
                     session.capture().dump())
        checks.equal(fatal_report(session), "Error %d at pgm-ctr: %d" % (error_number,
                                                                          PRINTER_LOCATION),
                     what + ": the fatal error report", session.capture().dump())
    finally:
        session.close()


class RealSpoolerTest(EndToEndTest):
    """Prints through a private CUPS scheduler: the bytes that arrive, and each fault."""

    def test_printing_through_a_private_cups(self):
        binary, work_dir = self.binary, self.work_dir
        missing = [p for p in ("cupsd", "lp", "lpadmin", "lpoptions", "lpstat", "cupsreject",
                               "cupsaccept", "cupsenable") if shutil.which(p) is None]
        if missing:
            skip("not installed: " + ", ".join(missing)
                 + " (Debian packages cups-daemon and cups-client)")
        if os.geteuid() != 0:
            skip("a private CUPS scheduler with a root-only backend needs root")

        cups = PrivateCups()
        try:
            if not cups.start():
                skip("the private CUPS scheduler did not start:\n" + cups.log())
            added = cups.run("lpadmin", "-p", QUEUE, "-E", "-v", "plectrafile:" + cups.output,
                             "-m", "raw")
            defaulted = cups.run("lpadmin", "-d", QUEUE)
            if not checks.check(added.returncode == 0 and defaulted.returncode == 0,
                                "a raw queue on the test backend, as the default destination",
                                (added.stderr + defaulted.stderr).decode(errors="replace")):
                return

            # 1. A print reaches the file byte for byte, and the program goes on.
            session = start_editor(binary, work_dir, cups, "spool-ok")
            try:
                for fret in ("3", "12", "0"):
                    session.send_text("x")
                    session.wait_until(lambda s: "number ?" in s.dump(), TIMEOUT, "the fret prompt")
                    session.send_text(fret)
                    session.send_keys("Enter")
                    session.wait_until(lambda s: s.text(14).startswith("Zzt code : #PLAY")
                                       and "number ?" not in s.dump(), TIMEOUT, "the editor again")
                code = session.capture().text(14)[len("Zzt code : #PLAY "):]
                checks.check(len(code) > 0, "three notes give a code text", repr(code))
                print_code(session)
                arrived = wait_for(lambda: os.path.exists(cups.output))
                checks.check(arrived, "the job reaches the queue's device", cups.log())
                if arrived:
                    with open(cups.output, "rb") as f:
                        printed = f.read()
                    checks.equal(printed, b"#PLAY " + code.encode("ascii") + b"\r\n",
                                 "the device receives \"#PLAY \", the code text and CR LF")
                screen = session.wait_until(lambda s: s.text(14).startswith("Zzt code : #PLAY"),
                                            TIMEOUT, "the editor after printing")
                checks.equal(session.exit_status(), None, "the program goes on after printing",
                             screen.dump())
            finally:
                session.close()

            # 2. The destination reports its media empty.
            open(cups.output + ".nopaper", "w").close()
            os.remove(cups.output)
            cups.run("lp", "-s", stdin_bytes=b"paper check\r\n")
            reported = wait_for(lambda: "media-empty" in cups.state_reasons())
            if checks.check(reported, "the backend's report shows in the state reasons",
                            cups.state_reasons() + "\n" + cups.log()):
                expect_fault(binary, work_dir, cups, "spool-paper", 27, "media empty")
                checks.check(not os.path.exists(cups.output), "nothing printed while media empty")
            # Paper loaded again: the held job prints and the reason goes away.
            os.remove(cups.output + ".nopaper")
            cups.run("cupsenable", QUEUE)
            checks.check(wait_for(lambda: os.path.exists(cups.output)
                                  and "media-empty" not in cups.state_reasons()),
                         "with paper again the queue prints and no longer reports media empty",
                         cups.state_reasons() + "\n" + cups.log())

            # 3. A queue that rejects jobs.
            cups.run("cupsreject", QUEUE)
            expect_fault(binary, work_dir, cups, "spool-reject", 57, "rejecting queue")
            cups.run("cupsaccept", QUEUE)

            # 4. No scheduler.
            cups.stop()
            expect_fault(binary, work_dir, cups, "spool-none", 57, "no scheduler")
        finally:
            cups.close()


if __name__ == "__main__":
    main()
