#!/usr/bin/env python3
"""Fails when a source file does not say what it is for at its top.

Every C++ file (.cpp, .h) of src/, tests/, bench/ and fuzz/ starts with a // comment, and every
Python file of tests/, bench/ and tools/ with a docstring (after a #! line, when it has one).
Files that git does not track are looked at too, so a new file is held to it before its commit.

    check_comments.py <source dir>
"""

import ast
import os
import sys

CPP_FOLDERS = ("src", "tests", "bench", "fuzz")
PYTHON_FOLDERS = ("tests", "bench", "tools")
SKIPPED_FOLDERS = {"__pycache__", "data", "corpus"}


def files_below(root, folders, endings):
    """The files below the folders of root whose names end in one of the endings."""
    found = []
    for folder in folders:
        for directory, subfolders, names in os.walk(os.path.join(root, folder)):
            subfolders[:] = [s for s in subfolders if s not in SKIPPED_FOLDERS]
            found += [os.path.join(directory, n) for n in names if n.endswith(endings)]
    return sorted(found)


def cpp_fault(path):
    """Why the C++ file fails, or None."""
    with open(path, encoding="utf-8", errors="replace") as source:
        first = source.readline()
    return None if first.startswith("//") else "no comment on its first line"


def python_fault(path):
    """Why the Python file fails, or None."""
    with open(path, encoding="utf-8", errors="replace") as source:
        text = source.read()
    try:
        module = ast.parse(text)
    except SyntaxError as error:
        return "does not parse: %s" % error
    return None if ast.get_docstring(module) else "no docstring at its top"


def check(root):
    """Every fault of the tree, as lines of text."""
    faults = []
    for path in files_below(root, CPP_FOLDERS, (".cpp", ".h")):
        fault = cpp_fault(path)
        if fault:
            faults.append("%s: %s" % (os.path.relpath(path, root), fault))
    for path in files_below(root, PYTHON_FOLDERS, (".py",)):
        fault = python_fault(path)
        if fault:
            faults.append("%s: %s" % (os.path.relpath(path, root), fault))
    return faults


def main():
    """Runs the check on the tree named on the command line; exit status 1 on a fault."""
    if len(sys.argv) != 2:
        print("usage: check_comments.py <source dir>", file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("comments: every file says what it is for")
    return 0


if __name__ == "__main__":
    sys.exit(main())
