#!/usr/bin/env python3
"""Tests of the top-of-file check (check_comments.py) on small trees made for each case."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_comments  # noqa: E402

# (what, file, its text, refused)
CASES = [
    ("a C++ file with its comment", "src/tune/a.cpp", "// What a is.\n#include <string>\n", False),
    ("a C++ file without", "src/tune/a.cpp", "#include <string>\n// late\n", True),
    ("a header without", "tests/tune/a.h", "#pragma once\n", True),
    ("an empty C++ file", "fuzz/a.cpp", "", True),
    ("a Python file with its docstring", "tests/e2e/a.py", '"""What a is."""\nimport os\n', False),
    ("a script with #! and a docstring", "bench/a.py", '#!/usr/bin/env python3\n"""A."""\n', False),
    ("a Python file with only a comment", "tools/a.py", "# What a is.\nimport os\n", True),
    ("a Python file that does not parse", "tests/a.py", '"""A."""\ndef (\n', True),
    ("a file of another kind", "src/tune/notes.txt", "no comment\n", False),
    ("test data", "tests/data/a.cpp", "binary\n", False),
]


class CommentCheckTest(unittest.TestCase):
    """The check refuses each file that does not say what it is for."""

    def test_cases(self):
        """Each case alone in a tree."""
        for what, path, text, refused in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full))
                with open(full, "w", encoding="utf-8") as out:
                    out.write(text)
                faults = check_comments.check(root)
                self.assertEqual(bool(faults), refused, faults)
                if refused:
                    self.assertTrue(faults[0].startswith(path), faults)


if __name__ == "__main__":
    unittest.main()
