"""The README's table of packages, by purpose, names the same packages as the list in .ci/run, which is
what .ci/run installs.

argv[1]: the source tree.
"""

import os
import re
import sys


def ci_packages(source):
    packages = {}
    with open(os.path.join(source, ".ci", "run"), encoding="utf-8") as f:
        text = f.read()
    block = text.split("<<'PACKAGES'\n", 1)[1].split("\nPACKAGES\n", 1)[0]
    for line in block.splitlines():
        words = line.split()
        if words:
            packages[words[0]] = set(words[1:])
    return packages


def readme_packages(source):
    """The table under "### What each part needs": its first column starts with the purpose and
    a colon, its second names packages in backquotes."""
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        text = f.read()
    section = text.split("### What each part needs", 1)[1].split("\n#", 1)[0]
    packages = {}
    for row in section.splitlines():
        cells = [cell.strip() for cell in row.strip().strip("|").split("|")]
        if len(cells) == 2 and ":" in cells[0]:
            packages[cells[0].split(":", 1)[0]] = set(re.findall(r"`([^`]+)`", cells[1]))
    return packages


def main():
    source = sys.argv[1]
    ci, readme = ci_packages(source), readme_packages(source)
    failures = 0
    for purpose in sorted(set(ci) | set(readme)):
        if ci.get(purpose) == readme.get(purpose):
            print("ok: %s: %s" % (purpose, " ".join(sorted(ci[purpose]))))
            continue
        failures += 1
        print("FAIL: %s: .ci/run has %s, the README %s" % (
            purpose, sorted(ci.get(purpose, [])), sorted(readme.get(purpose, []))))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
