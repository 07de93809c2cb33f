"""plectra-zzt as a real program: files, standard input, exit statuses, and its installation.

argv[1]: the plectra binary of a build tree (plectra-zzt stands beside it); argv[2]: the source
tree. No terminal is needed: the program is run as a subprocess.

1. Bad inputs (an empty file, a binary file, a file of one 1 MB line, a tune file cut short, a
   directory, a missing file) give one line on standard error, nothing on standard output and
   status 2; none of them crashes the program.
2. check on a file and on standard input; the --json report is valid JSON with the line's
   figures; a line that does not fit gives status 1.
3. split -o writes a CR LF code export under exactly the name given; zzm writes a ZZM file.
4. --help and --version; a command not understood gives status 2 and the usage on standard
   error; control bytes of an argument or a file name reach standard error as \\xNN.
5. `cmake --install` into a temporary prefix puts bin/plectra-zzt and
   share/man/man1/plectra-zzt.1 there; the page renders without warnings, and the installed
   program runs.
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, checks, main  # noqa: E402


def run(program, args, cwd, stdin=b""):
    return subprocess.run([program] + args, cwd=cwd, input=stdin, capture_output=True,
                          timeout=60)


def build_dir_of(binary):
    directory = os.path.dirname(os.path.abspath(binary))
    while not os.path.exists(os.path.join(directory, "CMakeCache.txt")):
        parent = os.path.dirname(directory)
        if parent == directory:
            raise SystemExit("no CMakeCache.txt above " + binary)
        directory = parent
    return directory


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def bad_inputs(program, work):
    tune = b" 3 \r\ng++e\r\n 2 \r\n 2 \r\n" + b" 0 \r\n\xc4\r\n" * 18 + b" 1 \r\n"
    write(work, "EMPTY.TXT", b"")
    write(work, "BINARY.TXT", bytes(range(256)) * 4)
    write(work, "LONG.TXT", b"#PLAY " + b"c" * (1 << 20) + b"\r\n*\r\n")
    write(work, "CUT.TUN", tune[:len(tune) // 2])
    os.mkdir(os.path.join(work, "DIR.TXT"))
    cases = [
        ("EMPTY.TXT", "it is empty"),
        ("BINARY.TXT", "it is not a text file (byte 0x00 at offset 0)"),
        ("LONG.TXT", "line 1 is 1048582 characters long; lines of up to 65535 are read"),
        ("CUT.TUN", "the tune file ends before its last value (is it cut short?)"),
        ("DIR.TXT", "it is a directory, or cannot be reached"),
        ("MISSING.TXT", "no such file"),
    ]
    for command in (["check"], ["split"], ["zzm", "--title", "T"]):
        for name, message in cases:
            result = run(program, command + [name], work)
            what = "%s %s" % (command[0], name)
            checks.equal(result.returncode, 2, what + ": status 2")
            checks.equal(result.stderr.decode(), "plectra-zzt: %s: %s\n" % (name, message),
                         what + ": one clear line on standard error")
            checks.equal(result.stdout, b"", what + ": nothing on standard output")
    # The whole tune file is read.
    write(work, "WHOLE.TUN", tune)
    result = run(program, ["split", "WHOLE.TUN"], work)
    checks.equal((result.returncode, result.stdout), (0, b"#PLAY g++e\r\n*\r\n"),
                 "split of a whole tune file gives its code text")


def check_reports(program, work):
    write(work, "SONG.TXT", b"#PLAY g++e-c#+++c---ef\r\n*\r\n")
    result = run(program, ["check", "SONG.TXT"], work)
    checks.equal(result.returncode, 0, "check of a line that fits: status 0",
                 result.stdout.decode() + result.stderr.decode())
    checks.check(b"   1     22     16      6       6      6     0.33  fits" in result.stdout,
                 "check shows the line's figures", result.stdout.decode())

    result = run(program, ["check", "--json", "-"], work,
                 stdin=b"#PLAY " + b"c" * 40 + b"\n#PLAY d\n*\n")
    checks.equal(result.returncode, 1, "check of a line beyond 42 characters: status 1")
    try:
        report = json.loads(result.stdout)
    except ValueError as error:
        checks.check(False, "check --json gives valid JSON", str(error))
        return
    line = report["inputs"][0]["lines"][0]
    checks.equal((report["inputs"][0]["name"], line["length"], line["notes"], line["fitsEditor"],
                  line["fitsOpenedObject"]), ("standard input", 46, 40, False, True),
                 "the JSON report of standard input holds the line's figures")
    checks.equal(report["fits"], False, "the JSON report says that not everything fits")


def outputs(program, work):
    result = run(program, ["split", "--text", "c" * 50, "-o", "split.txt"], work)
    checks.equal(result.returncode, 0, "split -o: status 0", result.stderr.decode())
    checks.check(not os.path.exists(os.path.join(work, "SPLIT.TXT")),
                 "split -o writes under exactly the name given")
    with open(os.path.join(work, "split.txt"), "rb") as f:
        checks.equal(f.read(), b"#PLAY " + b"c" * 36 + b"\r\n#PLAY " + b"c" * 14 + b"\r\n*\r\n",
                     "split -o writes a CR LF code export")
    result = run(program, ["zzm", "--title", "Scale", "--text", "cdefgab", "-o", "S.ZZM"], work)
    checks.equal(result.returncode, 0, "zzm -o: status 0", result.stderr.decode())
    with open(os.path.join(work, "S.ZZM"), "rb") as f:
        checks.equal(f.read().split(b"\r\n")[:6],
                     [b"; ZZT Music File v1.0", b"; $TITLE Scale", b"; $SONGS BEGIN",
                      b"; $SONG TITLE 1 Scale", b"; $SONG 1", b"cdefgab"],
                     "zzm writes the ZZM file's structure with the song")


def manners(program, work):
    result = run(program, ["--help"], work)
    checks.check(result.returncode == 0 and result.stdout.startswith(b"Usage: plectra-zzt"),
                 "--help prints the usage on standard output, status 0")
    result = run(program, ["--version"], work)
    checks.equal((result.returncode, result.stdout), (0, b"plectra-zzt 1.0.0\n"),
                 "--version prints the version, status 0")
    result = run(program, ["strum"], work)
    checks.check(result.returncode == 2 and
                 result.stderr.startswith(b"plectra-zzt: unknown command \"strum\"\nUsage:"),
                 "an unknown command: one line and the usage on standard error, status 2",
                 result.stderr.decode())
    result = run(program, ["a\x1b]0;x\x07", "check"], work)
    checks.check(result.returncode == 2 and result.stderr.startswith(
                     b"plectra-zzt: unknown command \"a\\x1B]0;x\\x07\"\n"),
                 "a command with control bytes is shown with them as \\xNN", result.stderr)
    result = run(program, ["check", "NO\x1b[2JSUCH.TXT"], work)
    checks.check(result.returncode == 2 and b"\x1b" not in result.stderr and
                 b"NO\\x1B[2JSUCH.TXT" in result.stderr,
                 "a file name with control bytes is shown with them as \\xNN", result.stderr)


def installed(binary, work):
    prefix = os.path.join(work, "prefix")
    result = subprocess.run(["cmake", "--install", build_dir_of(binary), "--prefix", prefix],
                            capture_output=True, text=True)
    checks.equal(result.returncode, 0, "cmake --install into a temporary prefix", result.stderr)
    program = os.path.join(prefix, "bin", "plectra-zzt")
    manual = os.path.join(prefix, "share", "man", "man1", "plectra-zzt.1")
    checks.check(os.access(program, os.X_OK), "bin/plectra-zzt is installed and executable")
    checks.check(os.path.isfile(manual), "share/man/man1/plectra-zzt.1 is installed")
    if checks.failures:
        return
    result = run(program, ["--version"], work)
    checks.equal(result.stdout, b"plectra-zzt 1.0.0\n", "the installed program runs")
    page = subprocess.run(["man", "--warnings", "-l", manual], capture_output=True, text=True,
                          env=dict(os.environ, MANWIDTH="80", LANG="C.UTF-8"))
    checks.check(page.returncode == 0 and page.stderr.strip() == "",
                 "man -l renders the installed page without warnings", page.stderr)
    for section in ["NAME", "SYNOPSIS", "DESCRIPTION", "INPUT", "COMMANDS", "OPTIONS",
                    "EXIT STATUS"]:
        checks.check(("\n" + section + "\n") in page.stdout, "the manual page has " + section)


class ZztCommandLineTest(EndToEndTest):
    """plectra-zzt's commands on the command line, and the installed program."""

    def test_the_commands_and_the_installed_program(self):
        program = os.path.join(os.path.dirname(self.binary), "plectra-zzt")
        for step in (bad_inputs, check_reports, outputs, manners):
            directory = os.path.join(self.work_dir, step.__name__)
            os.mkdir(directory)
            step(program, directory)
        installed(self.binary, self.work_dir)


if __name__ == "__main__":
    main()
