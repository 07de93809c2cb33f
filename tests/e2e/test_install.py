"""Plectra as an installed program, and its help text in a real terminal.

argv[1]: the plectra binary of a build tree; argv[2]: the source tree.

1. `cmake --install` of that build tree into a temporary prefix puts bin/plectra,
   share/plectra/plectra.hlp and share/man/man6/plectra.6 there; the manual page renders
   without warnings.
2. The installed program, started from an empty directory in tmux (80 x 25): a key at the
   title, "1" Enter, then H shows the help text page by page, a key after each page, until the
   editor screen is back; Q and "y" end it with status 0.
3. The same from a directory that holds a help file of its own: that one is shown. One whose
   lines end with LF alone (no CR) ends the program with error 62, status 1.
4. The build-tree program, started from an empty directory, shows the shipped help the same way.

The installed copy's first line is marked before step 2, so step 2 shows that the installed
program reads the help file installed beside it (share/plectra next to its bin/).
"""

import os
import subprocess
import sys

PAGE = 20

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, Session, checks, main, open_new_tune  # noqa: E402


def check(condition, message, detail=None):
    """Records a check of the test that runs."""
    return checks.check(condition, message, detail)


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
    """The value of a variable in the build tree's CMake cache, or None."""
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


def rows_of(screen, last=24):
    """The text of rows 1 to last."""
    return [screen.text(row) for row in range(1, last + 1)]


def is_editor(screen):
    """True when the code line and the legend are somewhere on the screen."""
    rows = rows_of(screen, 25)
    return any(row.startswith("Zzt code : #PLAY") for row in rows) and any(
        row.startswith(" (N)ew") for row in rows)


def expected_page(lines, page):
    """The rows 1 to 24 after the page (0-based) has been printed: the first page on rows 1 to
    20; a later one on rows 4 to 23 under the last three rows of the page before it."""
    if page == 0:
        shown = lines[0:PAGE]
    else:
        shown = lines[page * PAGE - 3:(page + 1) * PAGE]
    return (shown + [""] * 24)[:24]


def read_help(name, program, directory, lines):
    """Starts the program in the directory, opens the editor, reads the help through H page by
    page and quits. Checks every page against the lines and that the editor comes back."""
    pages = len(lines) // PAGE
    try:
        with Session(program, directory, name) as session:
            # The title box closes on row 5.
            session.wait_until(lambda s: s.text(5).startswith("\u255a"), what="the title screen")
            session.send_text("x")
            session.wait_until(lambda s: any(r == "your choice :" for r in rows_of(s)),
                               what="the main menu")
            session.send_text("1")
            session.send_keys("Enter")
            session.wait_until(is_editor, what="the editor screen")
            session.send_text("h")
            for page in range(pages):
                expected = expected_page(lines, page)
                try:
                    session.wait_until(lambda s: rows_of(s) == expected,
                                       what="%s: help page %d of %d" % (name, page + 1, pages))
                except TimeoutError as error:
                    check(False, "%s: help page %d of %d is shown" % (name, page + 1, pages),
                          str(error) + "\nexpected:\n" + "\n".join(expected))
                    return
                session.send_text(" ")
            check(True, "%s: every one of the %d help pages is shown in turn" % (name, pages))
            screen = session.wait_until(is_editor, what="the editor after the last page")
            check(screen.cursor == (24, 1),
                  "%s: the editor screen is back after the last page" % name, screen.dump())
            session.send_text("q")
            session.wait_until(lambda s: any("sure (y/n) ?" in r for r in rows_of(s)),
                               what="the quit question")
            session.send_text("y")
            session.send_keys("Enter")
            check(session.wait_exit() == 0, "%s: Quit ends the program with status 0" % name)
            check(session.stty_before() == session.stty_after(),
                  "%s: the terminal modes are restored" % name)
    except TimeoutError as error:
        check(False, "%s: the run went as expected" % name, str(error))


def help_with_lf_only(program, directory):
    """A help file of one's own whose lines end with LF alone is one field without its CR LF:
    H ends the program with the report of error 62 and status 1."""
    lines = ["MY OWN HELP"] + ["own line %d" % i for i in range(2, PAGE)] + ["~"]
    with open(os.path.join(directory, "plectra.hlp"), "wb") as f:
        f.write("".join(line + "\n" for line in lines).encode("ascii"))
    try:
        with Session(program, directory, "lf-help") as session:
            open_new_tune(session)
            session.send_text("h")
            screen = session.wait_until(
                lambda s: any(s.text(row).startswith("Error 62 at pgm-ctr:")
                              for row in range(1, 26)),
                what="the report of error 62")
            check(True, "lf-help: a help file with LF line ends gives error 62", screen.dump())
            check(session.wait_exit() == 1, "lf-help: the program ends with status 1")
    except TimeoutError as error:
        check(False, "lf-help: a help file with LF line ends gives error 62", str(error))


class InstallTest(EndToEndTest):
    """The program, its help file and its manual page installed into a prefix, and run."""

    def test_the_installed_program_reads_its_own_help_file(self):
        binary, source, work_dir = self.binary, self.source_dir, self.work_dir
        build_dir = build_dir_of(binary)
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
        if checks.failures:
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
        for section in ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT",
                        "EXIT STATUS", "PRINTING"]:
            check(("\n" + section + "\n") in manual.stdout, "the manual page has " + section)
        # The tab's labels are drawn with the line character, as in the tab file itself.
        check("A\u2500 to F\u2500" in " ".join(manual.stdout.split()),
              "the manual page shows the tab's labels as A\u2500 to F\u2500")

        # Mark the installed copy, so the run below shows that the installed program reads the
        # help file installed beside it, not the source tree's copy.
        with open(installed_help, "rb") as f:
            installed_bytes = f.read()
        first_line_end = installed_bytes.index(b"\r\n")
        with open(installed_help, "wb") as f:
            f.write(b"INSTALLED COPY OF THE HELP TEXT" + installed_bytes[first_line_end:])

        lines = help_lines(installed_help)
        empty = os.path.join(work_dir, "empty")
        os.mkdir(empty)
        read_help("installed", installed_program, empty, lines)
        check(os.listdir(empty) == [], "the installed program wrote nothing into its directory")

        own = os.path.join(work_dir, "own")
        os.mkdir(own)
        own_lines = ["MY OWN HELP"] + ["own line %d" % i for i in range(2, PAGE)] + ["~"]
        with open(os.path.join(own, "plectra.hlp"), "wb") as f:
            f.write("".join(line + "\r\n" for line in own_lines).encode("ascii"))
        read_help("own-help", installed_program, own, own_lines)

        lf_only = os.path.join(work_dir, "lf-only")
        os.mkdir(lf_only)
        help_with_lf_only(installed_program, lf_only)

        build_empty = os.path.join(work_dir, "build-empty")
        os.mkdir(build_empty)
        read_help("build-tree", binary, build_empty,
                  help_lines(os.path.join(source, "data", "plectra.hlp")))


if __name__ == "__main__":
    main()
