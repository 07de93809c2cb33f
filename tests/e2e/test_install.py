"""Plectra as an installed program, and its help text in a real terminal.

argv[1]: the plectra binary of a build tree; argv[2]: the source tree.

1. `cmake --install` of that build tree into a temporary prefix puts bin/plectra,
   share/plectra/plectra.hlp and share/man/man6/plectra.6 there; the manual page renders
   without warnings.
2. The installed program, started from an empty directory in tmux (80 x 25): a key at the
   title, "1" Enter, then H shows the help text page by page, a key after each page, until the
   editor screen is back; Q and "y" end it with status 0.
3. The same from a directory that holds a help file of its own: that one is shown.
4. The build-tree program, started from an empty directory, shows the shipped help the same way.
"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

ROWS, COLUMNS = 25, 80
PAGE = 20
TIMEOUT = 15.0

failures = []


def check(condition, message):
    if condition:
        print("ok:", message)
    else:
        print("FAIL:", message)
        failures.append(message)
    return condition


def build_dir_of(binary):
    """The build tree the binary was built in: the nearest directory above it with a cache."""
    directory = os.path.dirname(os.path.abspath(binary))
    while True:
        if os.path.exists(os.path.join(directory, "CMakeCache.txt")):
            return directory
        parent = os.path.dirname(directory)
        if parent == directory:
            raise SystemExit("no CMakeCache.txt above " + binary)
        directory = parent


def cache_value(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    return None


def help_lines(path):
    """The lines of a help file as the screen shows them: CR LF removed, trailing blanks too."""
    with open(path, "rb") as f:
        data = f.read()
    return [line.decode("ascii").rstrip(" ") for line in data.split(b"\r\n")[:-1]]


class Terminal:
    """One program run in a tmux server of its own, 80 x 25."""

    def __init__(self, name, work_dir):
        self.socket = "plectra-e2e-%s-%d" % (name, os.getpid())
        self.status_file = os.path.join(work_dir, "status-" + name)

    def tmux(self, *args, check_rc=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=check_rc, capture_output=True, text=True)

    def start(self, program, directory):
        command = "cd %s && env LANG=C.UTF-8 %s; echo $? > %s; sleep 60" % (
            shlex.quote(directory), shlex.quote(program), shlex.quote(self.status_file))
        self.tmux("new-session", "-d", "-s", "main", "-x", str(COLUMNS), "-y", str(ROWS),
                  "sh", "-c", command)

    def rows(self):
        out = self.tmux("capture-pane", "-p", "-t", "main").stdout
        rows = [row.rstrip(" ") for row in out.split("\n")][:ROWS]
        return rows + [""] * (ROWS - len(rows))

    def wait_for(self, predicate, what):
        deadline = time.monotonic() + TIMEOUT
        rows = self.rows()
        while time.monotonic() < deadline:
            rows = self.rows()
            if predicate(rows):
                return rows
            time.sleep(0.1)
        print("screen while waiting for %s:" % what)
        print("\n".join(rows))
        raise TimeoutError(what)

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "main", *keys)

    def exit_status(self):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if os.path.exists(self.status_file):
                with open(self.status_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            time.sleep(0.1)
        return None

    def stop(self):
        socket_path = self.tmux("display-message", "-p", "-t", "main", "#{socket_path}",
                                check_rc=False).stdout.strip()
        self.tmux("kill-server", check_rc=False)
        if socket_path and os.path.basename(socket_path) == self.socket:
            try:
                os.unlink(socket_path)
            except OSError:
                pass


def is_editor(rows):
    return any(row.startswith("Zzt code : #PLAY") for row in rows) and any(
        "(H)elp" in row for row in rows)


def expected_page(lines, page):
    """The rows 1 to 24 after the page (0-based) has been printed: the first page on rows 1 to
    20; a later one on rows 4 to 23 under the last three rows of the page before it."""
    if page == 0:
        shown = lines[0:PAGE]
    else:
        shown = lines[page * PAGE - 3:(page + 1) * PAGE]
    return (shown + [""] * 24)[:24]


def read_help(name, program, directory, lines, work_dir):
    """Starts the program in the directory, opens the editor, reads the help through H page by
    page and quits. Checks every page against the lines and that the editor comes back."""
    pages = len(lines) // PAGE
    terminal = Terminal(name, work_dir)
    try:
        terminal.start(program, directory)
        terminal.wait_for(lambda rows: any("PLECTRA" in row for row in rows), "the title screen")
        terminal.keys("x")
        terminal.wait_for(lambda rows: any(row.startswith("your choice") for row in rows),
                          "the main menu")
        terminal.keys("1", "Enter")
        terminal.wait_for(is_editor, "the editor screen")
        terminal.keys("h")
        all_pages = True
        for page in range(pages):
            expected = expected_page(lines, page)
            try:
                terminal.wait_for(lambda rows: rows[:24] == expected,
                                  "%s: help page %d of %d" % (name, page + 1, pages))
            except TimeoutError:
                all_pages = False
                print("expected:")
                print("\n".join(expected))
                break
            terminal.keys("Space")
        check(all_pages, "%s: every one of the %d help pages is shown in turn" % (name, pages))
        if all_pages:
            try:
                terminal.wait_for(is_editor, "the editor after the last page")
                check(True, "%s: the editor screen is back after the last page" % name)
            except TimeoutError:
                check(False, "%s: the editor screen is back after the last page" % name)
        terminal.keys("q")
        terminal.wait_for(lambda rows: any("sure (y/n) ?" in row for row in rows),
                          "the quit question")
        terminal.keys("y", "Enter")
        check(terminal.exit_status() == 0, "%s: Quit ends the program with status 0" % name)
    except TimeoutError as error:
        check(False, "%s: reached %s" % (name, error))
    finally:
        terminal.stop()


def main():
    binary = os.path.abspath(sys.argv[1])
    source = os.path.abspath(sys.argv[2])
    build_dir = build_dir_of(binary)
    work_dir = tempfile.mkdtemp(prefix="plectra-install-")
    try:
        prefix = os.path.join(work_dir, "prefix")
        result = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix],
                                capture_output=True, text=True)
        print(result.stdout, result.stderr)
        check(result.returncode == 0, "cmake --install into a temporary prefix")

        installed_program = os.path.join(prefix, "bin", "plectra")
        installed_help = os.path.join(prefix, "share", "plectra", "plectra.hlp")
        installed_manual = os.path.join(prefix, "share", "man", "man6", "plectra.6")
        check(os.access(installed_program, os.X_OK), "bin/plectra is installed and executable")
        check(os.path.isfile(installed_help), "share/plectra/plectra.hlp is installed")
        check(os.path.isfile(installed_manual), "share/man/man6/plectra.6 is installed")
        if failures:
            return
        with open(installed_help, "rb") as a, open(os.path.join(source, "data", "plectra.hlp"),
                                                   "rb") as b:
            check(a.read() == b.read(), "the installed help file is the shipped one")

        manual = subprocess.run(["man", "--warnings", "-l", installed_manual],
                                capture_output=True, text=True,
                                env=dict(os.environ, MANWIDTH="80", LANG="C.UTF-8"))
        check(manual.returncode == 0 and manual.stderr.strip() == "",
              "man -l renders the installed page without warnings" +
              ("" if not manual.stderr else ": " + manual.stderr.strip()))
        for section in ["NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "EXIT STATUS", "PRINTING"]:
            check(("\n" + section + "\n") in manual.stdout, "the manual page has " + section)

        # The data directory that the program was built to look in follows the prefix it was
        # configured with; an install with another --prefix puts the files elsewhere, and the
        # program then finds its help in the source tree's data directory instead.
        configured = cache_value(build_dir, "CMAKE_INSTALL_PREFIX")
        if configured and os.path.realpath(configured) != os.path.realpath(prefix):
            print("note: the build was configured for the prefix %s, so the program installed "
                  "under %s looks for its data in %s/share/plectra and then in %s/data" %
                  (configured, prefix, configured, source))

        lines = help_lines(installed_help)
        empty = os.path.join(work_dir, "empty")
        os.mkdir(empty)
        read_help("installed", installed_program, empty, lines, work_dir)
        check(os.listdir(empty) == [], "the installed program wrote nothing into its directory")

        own = os.path.join(work_dir, "own")
        os.mkdir(own)
        own_lines = ["MY OWN HELP"] + ["own line %d" % i for i in range(2, PAGE)] + ["~"]
        with open(os.path.join(own, "plectra.hlp"), "wb") as f:
            f.write("".join(line + "\r\n" for line in own_lines).encode("ascii"))
        read_help("own-help", installed_program, own, own_lines, work_dir)

        build_empty = os.path.join(work_dir, "build-empty")
        os.mkdir(build_empty)
        read_help("build-tree", binary, build_empty, help_lines(
            os.path.join(source, "data", "plectra.hlp")), work_dir)
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("all checks passed")
