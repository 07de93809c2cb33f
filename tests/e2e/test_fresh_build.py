"""A fresh copy of the source tree built as the README says, on a machine without the test tools.

argv[1]: the plectra binary of the build tree running the tests; argv[2]: the source tree.

The files that git tracks are copied to a temporary directory (what a fresh clone holds; the
files as they are in the work tree), and there:

1. The Quick start's command, with find_package for GoogleTest and Google Benchmark disabled
   (-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON, the same for benchmark) and pkg-config shown only
   ncurses' own .pc files (so libsndfile and ALSA, which only plectra-zzt needs, are missing),
   configures and builds the program only (no test program, no plectra-zzt), and the program
   it names starts in tmux: the title screen, the main menu, and 3 ends it with status 0 and
   the terminal's modes as they were.
2. The README's Installing steps, run as written with HOME in the temporary directory, install
   every file that the README's table names under $HOME/.local, the programs stripped; `strings`
   of each installed program holds none of the paths of the copied source tree, its build
   directory, or the source and build trees this test runs from.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, Session, checks, is_title, main  # noqa: E402


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from readme_steps import steps  # noqa: E402


def readme_steps(tree, heading):
    with open(os.path.join(tree, "README.md"), encoding="utf-8") as f:
        return steps(f.read(), heading)


def readme_install_table(tree):
    """The paths that the Installing section's table ("What goes where") names in backquotes."""
    with open(os.path.join(tree, "README.md"), encoding="utf-8") as f:
        section = f.read().split("\n## Installing\n", 1)[1].split("\n## ", 1)[0]
    paths = []
    for row in section.splitlines():
        if row.startswith("|") and row.count("|") == 3:
            paths += [p for p in re.findall(r"`([^`]+)`", row.split("|")[2])
                      if "/" in p and " " not in p]
    return paths


def copy_tracked_files(source, destination):
    """Copies what a clone of the source tree would hold, with the work tree's contents."""
    listing = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True)
    if listing.returncode != 0:
        return False
    for name in listing.stdout.decode("utf-8").split("\0"):
        if not name:
            continue
        origin = os.path.join(source, name)
        if not os.path.lexists(origin):
            continue  # deleted in the work tree, not yet committed
        target = os.path.join(destination, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(origin, target, follow_symlinks=False)
    return True


def run(command, cwd, env=None, what=None):
    shell = isinstance(command, str)
    result = subprocess.run(command, cwd=cwd, env=env, shell=shell, capture_output=True,
                            text=True, executable="/bin/bash" if shell else None)
    ok = checks.check(result.returncode == 0, what or str(command),
                      (result.stdout[-3000:] + result.stderr[-3000:]))
    return ok, result


def ncurses_only_pkg_config(copy):
    """A pkg-config directory holding only ncurses' .pc files, as on a machine with
    libncurses-dev and none of the other libraries' development packages."""
    system_dir = subprocess.run(["pkg-config", "--variable", "pcfiledir", "tinfo"],
                                capture_output=True, text=True, check=True).stdout.strip()
    only = os.path.join(copy, ".pkgconfig-ncurses-only")
    os.makedirs(only, exist_ok=True)
    for name in os.listdir(system_dir):
        if re.match(r"(ncurses|ncursesw|tinfo)\.pc$", name):
            shutil.copy(os.path.join(system_dir, name), only)
    return only


def quick_start(copy):
    line = readme_steps(copy, "Quick start")[0]
    parts = [part.strip() for part in line.split("&&")]
    checks.check(len(parts) == 3 and parts[0].startswith("cmake --preset "),
                 "the Quick start's command is configure && build && start", line)
    if len(parts) != 3:
        return
    configure = parts[0] + (" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"
                            " -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON")
    env = dict(os.environ, PKG_CONFIG_LIBDIR=ncurses_only_pkg_config(copy), PKG_CONFIG_PATH="")
    ok, _ = run(configure, copy, env=env,
                what="Quick start, configure without GoogleTest, benchmark, libsndfile and ALSA")
    if not ok:
        return
    ok, _ = run(parts[1], copy, env=env, what="Quick start, build")
    if not ok:
        return
    build = os.path.join(copy, "build")
    checks.check(not os.path.isdir(os.path.join(build, "tests")),
                 "the run preset builds no tests", str(os.listdir(build)))
    checks.check(not os.path.exists(os.path.join(build, "bin", "plectra-zzt")),
                 "without libsndfile and ALSA plectra-zzt is left out",
                 str(os.listdir(os.path.join(build, "bin"))))
    program = os.path.join(copy, parts[2])
    work_dir = tempfile.mkdtemp(prefix="plectra-fresh-run-")
    try:
        with Session(program, work_dir, "fresh") as session:
            session.wait_until(is_title, what="the title screen")
            session.send_text("x")
            session.wait_until(lambda s: any(s.text(r) == "your choice :" for r in range(1, 25)),
                               what="the main menu")
            session.send_text("3")
            session.send_keys("Enter")
            checks.equal(session.wait_exit(), 0, "the program of the Quick start runs and ends")
            checks.equal(session.stty_after(), session.stty_before(),
                         "the terminal's modes are restored")
    except TimeoutError as error:
        checks.check(False, "the program of the Quick start shows its title and menu", str(error))
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)


def installing(copy, home, forbidden):
    env = dict(os.environ, HOME=home)
    script = "set -eu\n" + "\n".join(readme_steps(copy, "Installing"))
    ok, _ = run(["bash", "-c", script], copy, env=env, what="the README's Installing steps")
    if not ok:
        return
    prefix = os.path.join(home, ".local")
    expected = readme_install_table(copy)
    checks.check("bin/plectra" in expected and "share/plectra/plectra.hlp" in expected,
                 "the README's table names the program and its help file", str(expected))
    installed = sorted(os.path.relpath(os.path.join(d, f), prefix)
                       for d, _, files in os.walk(prefix) for f in files)
    for name in expected:
        checks.check(name in installed, "installed: " + name, "\n".join(installed))
    bin_dir = os.path.join(prefix, "bin")
    for name in sorted(os.listdir(bin_dir)) if os.path.isdir(bin_dir) else []:
        check_installed_program(os.path.join(bin_dir, name),
                                os.path.join(copy, "build-install", "bin", name), forbidden)


def check_installed_program(program, unstripped, forbidden):
    """The installed program is stripped and names no path of the trees it was built from."""
    name = os.path.basename(program)
    print("installed %s: %d bytes (stripped)" % (name, os.path.getsize(program)))
    if os.path.exists(unstripped):
        print("the same program before stripping: %d bytes" % os.path.getsize(unstripped))
    sections = subprocess.run(["readelf", "-S", "-W", program], capture_output=True, text=True)
    checks.check(sections.returncode == 0 and ".symtab" not in sections.stdout,
                 "the installed %s is stripped (no .symtab)" % name)
    strings = subprocess.run(["strings", "-a", program], capture_output=True, text=True)
    checks.check(strings.returncode == 0 and strings.stdout != "", "strings reads " + name)
    for path in forbidden:
        hits = [line for line in strings.stdout.split("\n") if path in line]
        checks.check(not hits, "strings of the installed %s: no %s" % (name, path),
                     "\n".join(hits))


class FreshBuildTest(EndToEndTest):
    """A copy of the tracked files built and installed as the README says."""

    def test_the_readme_steps_on_a_fresh_copy(self):
        binary, source = self.binary, self.source_dir
        for tool in ("git", "cmake", "ninja", "strings", "readelf"):
            if shutil.which(tool) is None:
                self.skipTest("no %s" % tool)
        copy = os.path.join(self.work_dir, "plectra")
        os.mkdir(copy)
        if not copy_tracked_files(source, copy):
            self.skipTest("the source tree is not a git work tree")
        quick_start(copy)
        home = os.path.join(self.work_dir, "home")
        os.mkdir(home)
        test_build = os.path.dirname(os.path.dirname(binary))
        installing(copy, home, [copy, os.path.join(copy, "build-install"), source, test_build])


if __name__ == "__main__":
    main()
