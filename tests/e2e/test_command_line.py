"""The command line of the real programs: --help, --version and a usage error.

argv[1]: the plectra binary; argv[2]: the source tree. plectra-zzt, when it was built beside
plectra, is checked the same way (its usage error names its command line's fault).

1. Run with standard input from /dev/null and standard output and error into pipes: --help
   prints the usage on standard output with status 0, --version prints "plectra VERSION" (the
   project version of CMakeLists.txt) with status 0, and anything else prints one line and the
   usage on standard error with status 2. None of them writes an escape sequence.
2. The same three run inside a tmux pane at 80 x 25, standard input and output redirected away
   from the terminal: the output and status are the same, the pane's `stty -g` is the same after
   each run as before it, and nothing was drawn in the pane.
3. --version with the pane as its standard input and output: the pane shows the one line, and
   its modes are unchanged.
4. An answer that cannot be written (standard output /dev/full) ends with status 1.
5. The manual pages' .TH lines name the same version.
"""

import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, Session, checks, main  # noqa: E402


def project_version(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        match = re.search(r"project\(\s*plectra\s+VERSION\s+([0-9.]+)", f.read())
    if not match:
        raise SystemExit("no project version in CMakeLists.txt")
    return match.group(1)


def expectations(program, version):
    """Each case: its name, its arguments, the status, and a check of (stdout, stderr)."""

    def usage_first(text):
        return text.startswith("Usage: %s " % program)

    def error_then_usage(out, err, first):
        lines = err.split("\n", 1)
        return out == "" and lines[0].startswith(first) and len(lines) == 2 and \
            usage_first(lines[1])

    if program == "plectra":
        return [
            ("plectra --help", ["--help"], 0,
             lambda out, err: out.startswith("Usage: plectra [--help | --version]\n")
             and "--version" in out and err == ""),
            ("plectra --version", ["--version"], 0,
             lambda out, err: out == "plectra %s\n" % version and err == ""),
            ("plectra foo", ["foo"], 2,
             lambda out, err: error_then_usage(out, err, "plectra: unexpected argument 'foo'")),
            ("plectra --frobnicate", ["--frobnicate"], 2,
             lambda out, err: error_then_usage(out, err,
                                               "plectra: unknown option '--frobnicate'")),
        ]
    return [
        (program + " --help", ["--help"], 0,
         lambda out, err: usage_first(out) and "--version" in out and err == ""),
        (program + " --version", ["--version"], 0,
         lambda out, err: out == "%s %s\n" % (program, version) and err == ""),
        (program + " foo", ["foo"], 2,
         lambda out, err: error_then_usage(out, err, program + ": ")),
    ]


def run_with_pipes(cases):
    for binary, name, arguments, status, fits in cases:
        result = subprocess.run([binary] + arguments, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=10,
                                env=dict(os.environ, TERM="xterm-256color"))
        checks.equal(result.returncode, status, "%s, through pipes: exit status" % name)
        checks.check(fits(result.stdout, result.stderr), "%s, through pipes: the output" % name,
                     "stdout: %r\nstderr: %r" % (result.stdout, result.stderr))
        checks.check("\x1b" not in result.stdout + result.stderr,
                     "%s, through pipes: no escape sequence written" % name)


def run_in_pane(cases, work_dir):
    for index, (binary, name, arguments, status, fits) in enumerate(cases):
        out = os.path.join(work_dir, "out-%d" % index)
        err = os.path.join(work_dir, "err-%d" % index)
        wrapper = os.path.join(work_dir, "run-%d.sh" % index)
        with open(wrapper, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\nexec %s %s </dev/null >%s 2>%s\n" % (
                shlex.quote(binary), " ".join(shlex.quote(a) for a in arguments),
                shlex.quote(out), shlex.quote(err)))
        os.chmod(wrapper, 0o755)
        with Session(wrapper, work_dir, "options-%d" % index) as session:
            checks.equal(session.wait_exit(), status, "%s, in the pane: exit status" % name)
            before, after = session.stty_before(), session.stty_after()
            checks.check(before == after and before != "",
                         "%s, in the pane: stty -g unchanged" % name,
                         "before %s\nafter  %s" % (before, after))
            checks.equal(session.stty_now(), before,
                         "%s, in the pane: the pane's modes seen from outside" % name)
            screen = session.capture()
            checks.check(all(screen.text(row) == "" for row in range(1, 26)),
                         "%s, in the pane: nothing drawn in the pane" % name, screen.dump())
        with open(out, encoding="utf-8") as f_out, open(err, encoding="utf-8") as f_err:
            stdout, stderr = f_out.read(), f_err.read()
        checks.check(fits(stdout, stderr), "%s, in the pane: the output" % name,
                     "stdout: %r\nstderr: %r" % (stdout, stderr))


def version_on_the_terminal(binary, version, work_dir):
    wrapper = os.path.join(work_dir, "version-on-tty.sh")
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\nexec %s --version\n" % shlex.quote(binary))
    os.chmod(wrapper, 0o755)
    with Session(wrapper, work_dir, "version-tty") as session:
        checks.equal(session.wait_exit(), 0, "--version on the terminal: exit status")
        checks.equal(session.stty_after(), session.stty_before(),
                     "--version on the terminal: stty -g unchanged")
        screen = session.capture()
        rows = [screen.text(row) for row in range(1, 26)]
        checks.check(rows[0] == "plectra %s" % version and all(r == "" for r in rows[1:]),
                     "--version on the terminal: the pane shows only the version line",
                     screen.dump())


def manual_versions(source, version):
    """The manual pages' headers name the version that --version prints."""
    doc = os.path.join(source, "doc")
    for page in sorted(os.listdir(doc)):
        if not re.search(r"\.[1-9]$", page):
            continue
        with open(os.path.join(doc, page), encoding="utf-8") as f:
            header = next((line for line in f if line.startswith(".TH ")), "")
        checks.check('"Plectra %s"' % version in header,
                     "doc/%s: its .TH line names Plectra %s" % (page, version), header)


def unwritable_output(binary):
    if not os.path.exists("/dev/full"):
        print("no /dev/full: the unwritable output is not checked")
        return
    with open("/dev/full", "w") as full:
        result = subprocess.run([binary, "--version"], stdin=subprocess.DEVNULL, stdout=full,
                                stderr=subprocess.PIPE, text=True, timeout=10)
    checks.equal(result.returncode, 1, "--version into /dev/full: exit status 1")
    checks.equal(result.stderr, "plectra: cannot write to standard output\n",
                 "--version into /dev/full: the message")


class CommandLineTest(EndToEndTest):
    """--help, --version and usage errors of both programs, through pipes and in a pane."""

    def test_the_options_of_both_programs(self):
        binary = self.binary
        version = project_version(self.source_dir)
        cases = [(binary,) + case for case in expectations("plectra", version)]
        # The other program built beside it answers the same way.
        zzt = os.path.join(os.path.dirname(binary), "plectra-zzt")
        if os.path.exists(zzt):
            cases += [(zzt,) + case for case in expectations("plectra-zzt", version)]
        else:
            print("no plectra-zzt beside plectra: only plectra is checked")
        run_with_pipes(cases)
        run_in_pane(cases, self.work_dir)
        version_on_the_terminal(binary, version, self.work_dir)
        unwritable_output(binary)
        manual_versions(self.source_dir, version)


if __name__ == "__main__":
    main()
