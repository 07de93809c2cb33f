"""Tests of the figures bench/vt.py gives the measurements: the changed runs between two
screens and the lower bound of the bytes that turn one into the other."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vt  # noqa: E402


def screen_after(*writes):
    """The snapshot of a 5 x 10 screen after the bytes."""
    emulator = vt.Emulator(5, 10)
    for data in writes:
        emulator.feed(data)
    return emulator.snapshot()


class LowerBoundTest(unittest.TestCase):
    """Each case: the screen before, the bytes that change it, and the figures expected."""

    def test_cases(self):
        """The runs and the bound of each change."""
        blank = b""
        cases = [
            # (what, before, change, (bytes, runs, cells), bytes with every blank written)
            ("nothing changes", blank, b"", (0, 0, 0), 0),
            ("one character", blank, b"\x1b[2;3Hx", (len("\x1b[2;3H") + 1, 1, 1), 7),
            ("two runs on a row", blank, b"\x1b[1;1Ha\x1b[1;5Hb", (6 + 1 + 6 + 1, 2, 2), 14),
            ("a run across the row's end", blank, b"\x1b[1;10Hab", (7 + 2, 1, 2), 9),
            ("a UTF-8 character counts its bytes", blank, "\x1b[1;1H═".encode(), (6 + 3, 1, 1),
             9),
            ("blanks in a run count as an erase at most", b"\x1b[1;1Habcdefgh",
             b"\x1b[1;1Ha      h", (6 + 3, 1, 6), 6 + 6),
            ("a colour change alone is a change", b"\x1b[1;1Hx", b"\x1b[1;1H\x1b[31mx",
             (6 + 1, 1, 1), 7),
            ("a colour change of a blank without background is none", b"",
             b"\x1b[1;1H\x1b[31m ", (0, 0, 0), 0),
        ]
        for what, before_bytes, change, expected, without_erase in cases:
            with self.subTest(what):
                before = screen_after(before_bytes)
                after = screen_after(before_bytes, change)
                self.assertEqual(vt.lower_bound(before, after), expected)
                self.assertEqual(vt.lower_bound(before, after, erase=False)[0], without_erase)

    def test_the_snapshot_reads_rows_and_the_cursor(self):
        """A snapshot gives rows as text, finds text and dumps itself."""
        snapshot = screen_after(b"\x1b[2;1Hhello\x1b[4;7H")
        self.assertEqual(snapshot.text(2), "hello")
        self.assertTrue(snapshot.contains("ell"))
        self.assertEqual(snapshot.cursor, (4, 7))
        self.assertIn(" 2|hello", snapshot.dump())


if __name__ == "__main__":
    unittest.main()
