"""The Debian package: built by CPack from the build tree, checked by lintian, installed with
dpkg, used, and removed.

argv[1]: the plectra binary of a build tree; argv[2]: the source tree.

Needs root (dpkg -i installs into this machine) and dpkg-deb, dpkg-shlibdeps, cpack, lintian and
man; without them it is skipped (77). It is also skipped when a package named plectra is
installed already: that one is not this test's to replace or remove. Runs of this test on one
machine take turns (a lock file), so that two never install and remove the package at once.

1. `cpack -G DEB` with the build tree's CPackConfig.cmake makes plectra_<version>_<arch>.deb.
2. It holds every program of the build tree's bin/ in /usr/bin, the help file, every manual page
   of doc/ gzip-compressed in /usr/share/man/manN/, the copyright file in
   /usr/share/doc/plectra/; its Depends were computed by dpkg-shlibdeps (libc6 with a version).
3. lintian reports no error (its whole output is printed).
4. Installed with dpkg -i: plectra started in tmux from /tmp shows the help, page by page, from
   the editor's H key; `man -w plectra` finds the page, and `man plectra` renders it.
5. dpkg -r removes it: every file that dpkg -L listed is gone, and of its directories only those
   that another package also owns are left.
"""

import fcntl
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, checks, main  # noqa: E402
import test_install  # noqa: E402  (its help walk-through, read_help)
# test_install's read_help reports through its module's checks: make them these.
test_install.checks = checks

LOCK_FILE = "/run/lock/plectra-package-test.lock"


def tool_missing():
    if os.geteuid() != 0:
        return "not root"
    for tool in ("dpkg", "dpkg-deb", "dpkg-query", "dpkg-shlibdeps", "cpack", "lintian", "man",
                 "tmux", "file", "readelf"):
        if shutil.which(tool) is None:
            return "no " + tool
    return None


def installed_version(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status} ${Version}", package],
                            capture_output=True, text=True)
    if result.returncode != 0 or not result.stdout.startswith("install ok installed"):
        return None
    return result.stdout.split()[-1]


def output(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def project_version(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(\s*plectra\s+VERSION\s+([0-9.]+)", f.read()).group(1)


def build_package(build_dir, work, version):
    result = output(["cpack", "-G", "DEB", "--config",
                     os.path.join(build_dir, "CPackConfig.cmake"), "-B", work], cwd=work)
    print(result.stdout[-2000:], result.stderr[-2000:])
    if not checks.check(result.returncode == 0, "cpack -G DEB builds the package"):
        return None
    architecture = output(["dpkg", "--print-architecture"]).stdout.strip()
    name = "plectra_%s_%s.deb" % (version, architecture)
    path = os.path.join(work, name)
    checks.check(os.path.isfile(path), "the package is named " + name, str(os.listdir(work)))
    return path if os.path.isfile(path) else None


def check_contents(deb, build_dir, source, version):
    listing = output(["dpkg-deb", "-c", deb]).stdout
    files = {line.split()[-1].lstrip(".") for line in listing.splitlines() if line}
    programs = sorted(os.listdir(os.path.join(build_dir, "bin")))
    checks.check("plectra" in programs, "the build tree's bin/ holds plectra", str(programs))
    for program in programs:
        checks.check("/usr/bin/" + program in files, "the package holds /usr/bin/" + program)
    checks.check("/usr/share/plectra/plectra.hlp" in files, "the package holds the help file")
    checks.check("/usr/share/doc/plectra/copyright" in files,
                 "the package holds /usr/share/doc/plectra/copyright")
    pages = [p for p in os.listdir(os.path.join(source, "doc")) if re.search(r"\.[1-9]$", p)]
    extracted = tempfile.mkdtemp(prefix="plectra-deb-")
    try:
        subprocess.run(["dpkg-deb", "-x", deb, extracted], check=True)
        for page in pages:
            packaged = "/usr/share/man/man%s/%s.gz" % (page[-1], page)
            if not checks.check(packaged in files, "the package holds " + packaged):
                continue
            with gzip.open(extracted + packaged) as f, open(os.path.join(source, "doc", page),
                                                            "rb") as g:
                checks.check(f.read() == g.read(), packaged + " is doc/%s compressed" % page)
        for program in programs:
            kind = output(["file", "-b", extracted + "/usr/bin/" + program]).stdout
            checks.check("stripped" in kind and "not stripped" not in kind,
                         "/usr/bin/%s is stripped" % program, kind)
            size = os.path.getsize(extracted + "/usr/bin/" + program)
            print("/usr/bin/%s in the package: %d bytes" % (program, size))
    finally:
        shutil.rmtree(extracted, ignore_errors=True)
    fields = {key: output(["dpkg-deb", "-f", deb, key]).stdout.strip()
              for key in ("Package", "Version", "Depends")}
    print("Depends:", fields["Depends"])
    checks.equal(fields["Package"], "plectra", "the package's name")
    checks.equal(fields["Version"], version, "the package's version is the project's")
    checks.check(re.search(r"\blibc6 \(>= [0-9.]+\)", fields["Depends"]) is not None and
                 "libtinfo6" in fields["Depends"],
                 "Depends computed from the program (libc6 with a version, ncurses' libtinfo6)",
                 fields["Depends"])


def check_lintian(deb):
    result = output(["lintian", "--pedantic", "--display-info", "--tag-display-limit", "0", deb])
    print("lintian --pedantic --display-info:\n" + result.stdout + result.stderr)
    errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
    checks.check(not errors, "lintian reports no error", "\n".join(errors))


def use_installed(source):
    directory = "/tmp"
    if any(name.lower() == "plectra.hlp" for name in os.listdir(directory)):
        # A help file of someone's own in /tmp would be shown instead of the installed one.
        directory = tempfile.mkdtemp(prefix="plectra-package-run-")
        print("/tmp holds a plectra.hlp: the program is started from", directory)
    lines = test_install.help_lines(os.path.join(source, "data", "plectra.hlp"))
    test_install.read_help("package", "/usr/bin/plectra", directory, lines)

    where = output(["man", "-w", "plectra"])
    checks.check(where.returncode == 0 and
                 where.stdout.strip() == "/usr/share/man/man6/plectra.6.gz",
                 "man -w plectra finds /usr/share/man/man6/plectra.6.gz",
                 where.stdout + where.stderr)
    page = output(["man", "plectra"], env=dict(os.environ, MANWIDTH="80", LANG="C.UTF-8",
                                               MANPAGER="cat", PAGER="cat"))
    checks.check(page.returncode == 0 and "\nNAME\n" in page.stdout and
                 "plectra --version" in page.stdout.replace("\u2010", "-"),
                 "man plectra shows the page", page.stdout[:2000] + page.stderr)


def remove_and_check(listed):
    result = output(["dpkg", "-r", "plectra"])
    print(result.stdout, result.stderr)
    checks.check(result.returncode == 0, "dpkg -r plectra")
    checks.equal(installed_version("plectra"), None, "plectra is no longer installed")
    left = []
    for path, was_directory in listed:
        if not os.path.lexists(path):
            continue
        if was_directory and output(["dpkg-query", "-S", path]).returncode == 0:
            continue  # a directory that other packages share
        left.append(path)
    checks.check(not left, "dpkg -r leaves no file or directory of the package behind",
                 "\n".join(left))


class PackageTest(EndToEndTest):
    """The Debian package: its contents, lintian, dpkg -i, the installed program, dpkg -r."""

    def test_the_package_installs_runs_and_goes(self):
        binary, source = self.binary, self.source_dir
        missing = tool_missing()
        if missing:
            self.skipTest(missing)
        build_dir = test_install.build_dir_of(binary)
        version = project_version(source)
        os.makedirs(os.path.dirname(LOCK_FILE), exist_ok=True)
        with open(LOCK_FILE, "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if installed_version("plectra") is not None:
                self.skipTest("a plectra package is installed already (%s); it is not this "
                              "test's" % installed_version("plectra"))
            installed = False
            try:
                deb = build_package(build_dir, self.work_dir, version)
                if deb is None:
                    return
                check_contents(deb, build_dir, source, version)
                check_lintian(deb)
                result = output(["dpkg", "-i", deb])
                print(result.stdout, result.stderr)
                installed = checks.check(result.returncode == 0, "dpkg -i installs the package")
                if not installed:
                    return
                listed = [(path, os.path.isdir(path) and not os.path.islink(path))
                          for path in output(["dpkg", "-L", "plectra"]).stdout.splitlines()
                          if path.startswith("/")]
                checks.check(("/usr/bin/plectra", False) in listed,
                             "dpkg -L lists /usr/bin/plectra")
                use_installed(source)
                remove_and_check(listed)
                installed = False
            finally:
                if installed:
                    output(["dpkg", "-r", "plectra"])


if __name__ == "__main__":
    main()
