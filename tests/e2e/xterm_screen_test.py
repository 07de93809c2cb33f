"""Tests of the xterm-256color screen (xterm_screen.py): what it adds to pyte, each on a small
screen, and the pyte behaviour the program's drawing relies on."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xterm_screen import XtermTerminal  # noqa: E402


def row_text(terminal, row):
    """A row's characters, trailing blanks removed."""
    return "".join(terminal.cell(row, c).char for c in range(1, terminal.columns + 1)).rstrip()


def terminal_with_rows(*rows):
    """A 5 x 10 terminal with the rows written from the top."""
    terminal = XtermTerminal(5, 10)
    for number, text in enumerate(rows, 1):
        terminal.feed("\x1b[%d;1H%s" % (number, text))
    return terminal


class XtermScreenTest(unittest.TestCase):
    """Each sequence's effect on the cells and the cursor."""

    def test_rep_repeats_the_last_character(self):
        terminal = XtermTerminal(5, 10)
        terminal.feed("ab\x1b[3b")
        self.assertEqual(row_text(terminal, 1), "abbbb")
        self.assertEqual(terminal.cursor(), (1, 6))

    def test_rep_keeps_the_colours_and_wraps(self):
        terminal = XtermTerminal(5, 10)
        terminal.feed("\x1b[1;9H\x1b[32m-\x1b[3b")
        self.assertEqual(row_text(terminal, 1), "        --")
        self.assertEqual(row_text(terminal, 2), "--")
        self.assertEqual(terminal.cell(2, 2).fg, 2)

    def test_scroll_up_and_down_move_the_region_only(self):
        cases = [
            # (sequence, rows expected, what)
            ("\x1b[S", ["b", "c", "d", "e", ""], "SU 1, whole screen"),
            ("\x1b[2S", ["c", "d", "e", "", ""], "SU 2"),
            ("\x1b[T", ["", "a", "b", "c", "d"], "SD 1"),
            ("\x1b[2;4r\x1b[S", ["a", "c", "d", "", "e"], "SU inside rows 2 to 4"),
            ("\x1b[2;4r\x1b[T", ["a", "", "b", "c", "e"], "SD inside rows 2 to 4"),
        ]
        for sequence, expected, what in cases:
            with self.subTest(what):
                terminal = terminal_with_rows("a", "b", "c", "d", "e")
                terminal.feed("\x1b[3;5H" + sequence)
                self.assertEqual([row_text(terminal, r) for r in range(1, 6)], expected)
                if "r" not in sequence:
                    self.assertEqual(terminal.cursor(), (3, 5))

    def test_colours_as_numbers(self):
        cases = [
            ("\x1b[31m", 1, None, False), ("\x1b[91m", 9, None, False),
            ("\x1b[1;31m", 1, None, True), ("\x1b[44m", None, 4, False),
            ("\x1b[104m", None, 12, False), ("\x1b[38;5;200m", 200, None, False),
            ("\x1b[48;5;3m", None, 3, False), ("\x1b[33;45m", 3, 5, False),
            ("\x1b[31m\x1b[39m", None, None, False), ("\x1b[31;0m", None, None, False),
            ("\x1b[38;2;1;2;3m", "010203", None, False),
        ]
        for sequence, fg, bg, bold in cases:
            with self.subTest(repr(sequence)):
                terminal = XtermTerminal(2, 10)
                terminal.feed(sequence + "x")
                look = terminal.cell(1, 1)
                self.assertEqual((look.fg, look.bg, look.bold), (fg, bg, bold))

    def test_blink_on_and_off(self):
        terminal = XtermTerminal(2, 10)
        terminal.feed("\x1b[5;36mb\x1b[25mn\x1b[6mc\x1b[0md")
        self.assertEqual([terminal.cell(1, c).blink for c in range(1, 5)],
                         [True, False, True, False])
        self.assertEqual(terminal.cell(1, 2).fg, 6)

    def test_the_last_column_waits_to_wrap(self):
        terminal = XtermTerminal(3, 10)
        terminal.feed("\x1b[3;1H" + "x" * 10)
        self.assertEqual(terminal.cursor(), (3, 10))
        self.assertEqual(row_text(terminal, 1), "")
        terminal.feed("y")
        self.assertEqual(row_text(terminal, 2), "x" * 10)
        self.assertEqual(row_text(terminal, 3), "y")

    def test_utf8_split_across_feeds(self):
        terminal = XtermTerminal(2, 10)
        data = "═╗".encode("utf-8")
        terminal.feed(data[:2])
        terminal.feed(data[2:])
        self.assertEqual(row_text(terminal, 1), "═╗")


if __name__ == "__main__":
    unittest.main()
