#!/usr/bin/env python3
"""Prints the commands of the first ```sh block under a heading of the README.

usage: tools/readme_steps.py HEADING [README]

HEADING is the heading's text without the #s ("Installing", "Quick start"). The README's steps
are run as they are written by the tests and by .ci/run, so that a step that no longer works
fails a test instead of a reader.
"""

import os
import re
import sys


def steps(readme_text, heading):
    """The lines of the first sh code block after the heading, before the next heading of the
    same or a higher level."""
    lines = readme_text.split("\n")
    for index, line in enumerate(lines):
        match = re.match(r"(#+) (.*)$", line)
        if match and match.group(2).strip() == heading:
            level = len(match.group(1))
            break
    else:
        raise SystemExit("no heading %r in the README" % heading)
    block = None
    for line in lines[index + 1:]:
        match = re.match(r"(#+) ", line)
        if block is None and match and len(match.group(1)) <= level:
            break
        if block is None:
            if line.strip() == "```sh":
                block = []
        elif line.strip() == "```":
            return block
        else:
            block.append(line)
    raise SystemExit("no sh block under the heading %r" % heading)


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    readme = sys.argv[2] if len(sys.argv) == 3 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "README.md")
    with open(readme, encoding="utf-8") as f:
        print("\n".join(steps(f.read(), sys.argv[1])))


if __name__ == "__main__":
    main()
