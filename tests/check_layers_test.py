#!/usr/bin/env python3
"""Tests of the layer check (check_layers.py) on small trees made for each case.

Each case builds a tree of the program's shape in a scratch directory, with the layers of the
real build, adds one include (or link) and says whether the check must refuse it.
"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# The links of the real build, as CMake writes them to layers.txt.
LAYERS = """console:
tune: console
files: tune console
screens: files tune console
platform: files console
app: screens platform
testing: console screens files
"""

# One harmless file per folder, so every layer exists.
BASE_TREE = {
    "src/console/console.h": "#include <string>\n",
    "src/tune/tune_state.h": '#include "console/console.h"\n',
    "src/files/text_file.h": '#include "tune/tune_state.h"\n',
    "src/screens/editor.h": '#include "files/text_file.h"\n',
    "src/platform/terminal.cpp": '#include <unistd.h>\n#include "files/text_file.h"\n',
    "src/app/main.cpp": '#include "platform/terminal.h"\n#include "screens/editor.h"\n',
    "src/testing/scenario.h": '#include "screens/editor.h"\n',
}

# (what, file, its text, faults expected)
CASES = [
    ("the tree as it is", None, None, False),
    ("console including tune", "src/console/cells.cpp", '#include "tune/tune_state.h"\n', True),
    ("tune including files", "src/tune/note.cpp", '#include "files/text_file.h"\n', True),
    ("files including screens", "src/files/x.cpp", '#include "screens/editor.h"\n', True),
    ("screens including platform", "src/screens/x.cpp", '#include "platform/terminal.h"\n', True),
    ("screens including app", "src/screens/y.h", '#include "app/main.h"\n', True),
    ("platform including screens", "src/platform/x.cpp", '#include "screens/editor.h"\n', True),
    ("testing including platform", "src/testing/x.cpp", '#include "platform/terminal.h"\n', True),
    ("a subfolder of app including a lower layer", "src/app/zzt/game.cpp",
     '#include "tune/tune_state.h"\n#include "platform/terminal.h"\n', False),
    ("a subfolder of tune including files", "src/tune/sub/x.cpp",
     '#include "files/text_file.h"\n', True),
    ("curses in the console", "src/console/x.cpp", "#include <curses.h>\n", True),
    ("POSIX in files", "src/files/x.cpp", "#include <sys/stat.h>\n", True),
    ("ALSA in app", "src/app/sound.cpp", "#include <alsa/asoundlib.h>\n", True),
    ("libsndfile in tune", "src/tune/x.cpp", "#include <sndfile.h>\n", True),
    ("curses in platform", "src/platform/y.cpp", "#include <curses.h>\n", False),
    ("the standard library anywhere", "src/console/y.cpp", "#include <charconv>\n", False),
    ("GoogleTest in a test", "tests/tune/x_test.cpp", "#include <gtest/gtest.h>\n", False),
    ("GoogleTest in the program", "src/tune/y.cpp", "#include <gtest/gtest.h>\n", True),
    ("a tune test including a test double", "tests/tune/y_test.cpp",
     '#include "testing/scenario.h"\n', False),
    ("a console test including tune", "tests/console/x_test.cpp",
     '#include "tune/tune_state.h"\n', True),
    ("POSIX in a platform test", "tests/platform/x_test.cpp", "#include <unistd.h>\n", False),
    ("POSIX in a files test", "tests/files/x_test.cpp", "#include <unistd.h>\n", True),
    ("a folder the build does not list", "src/music/x.cpp", "#include <string>\n", True),
]


def make_tree(root, extra_path, extra_text):
    """Writes the base tree, and the extra file when there is one, below root."""
    files = dict(BASE_TREE)
    if extra_path:
        files[extra_path] = extra_text
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


class LayerCheckTest(unittest.TestCase):
    """The check refuses each upward include and each system header outside platform."""

    def faults(self, extra_path=None, extra_text=None, layers=LAYERS, extra_files=()):
        """The faults the check finds in the base tree with the extra files."""
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, extra_path, extra_text)
            for path, text in extra_files:
                make_tree(root, path, text)
            layers_file = os.path.join(root, "layers.txt")
            with open(layers_file, "w", encoding="utf-8") as out:
                out.write(layers)
            return check_layers.check(root, check_layers.read_layers(layers_file))

    def test_cases(self):
        for what, path, text, refused in CASES:
            with self.subTest(what):
                faults = self.faults(path, text)
                self.assertEqual(bool(faults), refused, faults)
                if refused:
                    self.assertTrue(any(path in f or "music" in f for f in faults), faults)

    def test_an_upward_link_is_a_circle(self):
        faults = self.faults(layers=LAYERS.replace("console:", "console: tune"))
        self.assertTrue(any("circle" in f for f in faults), faults)

    def test_two_files_of_one_folder_that_include_each_other(self):
        faults = self.faults(extra_files=[
            ("src/screens/editor.cpp", '#include "screens/start_up.h"\n'),
            ("src/screens/start_up.cpp", '#include "screens/editor.h"\n')])
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("src/screens/editor and src/screens/start_up include each other",
                      faults[0])

    def test_a_circle_of_three_files(self):
        faults = self.faults(extra_files=[
            ("src/files/a.cpp", '#include "files/b.h"\n'),
            ("src/files/b.cpp", '#include "files/c.h"\n'),
            ("src/files/c.h", '#include "files/a.h"\n')])
        self.assertEqual(len(faults), 1, faults)

    def test_a_header_and_its_own_source_are_one_file(self):
        self.assertEqual(self.faults(extra_files=[
            ("src/files/a.h", "#include <string>\n"),
            ("src/files/a.cpp", '#include "files/a.h"\n')]), [])


if __name__ == "__main__":
    unittest.main()
