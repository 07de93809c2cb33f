"""The screen a program draws on an xterm-256color terminal, for the whole-program measurements.

The bytes read from the program's pseudo-terminal go through the pyte terminal emulator that
the end-to-end tests use too (tests/e2e/xterm_screen.py). A Snapshot is the screen as it
looked at one moment; lower_bound counts the fewest bytes that could have turned one snapshot
into the next, which the measurements set against the bytes the program really sent.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xterm_screen import XtermTerminal  # noqa: E402


def look_of(cell):
    """What a cell looks like: its character and the attributes that show. A blank shows no
    foreground, so two blanks of the same background look the same."""
    if cell.char == " " and not cell.underline and not cell.reverse:
        return (" ", None, cell.bg)
    return (cell.char, cell.fg, cell.bg, cell.bold, cell.underline, cell.blink, cell.reverse)


class Emulator:
    """A terminal of the given size that takes the program's bytes as they are read."""

    def __init__(self, rows=25, columns=80):
        """A blank terminal of the size."""
        self.rows, self.columns = rows, columns
        self.terminal = XtermTerminal(rows, columns)

    def feed(self, data):
        """Takes the next bytes the program wrote."""
        self.terminal.feed(data)

    def snapshot(self):
        """The screen as it looks now: rows of cell looks and characters, and the cursor."""
        cells = [[self.terminal.cell(r, c) for c in range(1, self.columns + 1)]
                 for r in range(1, self.rows + 1)]
        return Snapshot([[look_of(cell) for cell in row] for row in cells],
                        [[cell.char for cell in row] for row in cells], self.terminal.cursor())


class Snapshot:
    """A screen as it looked at one moment."""

    def __init__(self, looks, chars, cursor):
        """The looks and characters of every cell, row by row, and the cursor (1-based)."""
        self.looks = looks
        self.chars = chars
        self.cursor = cursor

    def text(self, row):
        """Row `row` (1-based) as text, trailing blanks removed."""
        return "".join(self.chars[row - 1]).rstrip(" ")

    def contains(self, text):
        """True when one row holds the text."""
        return any(text in "".join(row) for row in self.chars)

    def dump(self):
        """The screen as text, for error messages."""
        lines = ["%2d|%s" % (i + 1, self.text(i + 1)) for i in range(len(self.chars))]
        lines.append("cursor at row %d, column %d" % self.cursor)
        return "\n".join(lines)


def changed_runs(before, after):
    """The runs of cells that look different, in reading order, as (row, column, chars); a run
    goes on from the end of a row into the start of the next, as autowrap would carry it."""
    runs = []
    current = None
    for r, (old_row, new_row) in enumerate(zip(before.looks, after.looks)):
        for c, (old, new) in enumerate(zip(old_row, new_row)):
            if old != new:
                if current is None:
                    current = [r + 1, c + 1, []]
                    runs.append(current)
                current[2].append(after.chars[r][c])
            else:
                current = None
    return runs


# The shortest sequence that erases cells ("\x1b[K" to the end of a row, "\x1b[nX" for n
# cells) is three bytes long.
SHORTEST_ERASE = 3


def lower_bound(before, after, erase=True):
    """The fewest bytes a terminal could be sent to turn `before` into `after`, counted as the
    changed cells' characters in UTF-8 plus one cursor address (CUP) per run of changed cells.
    With `erase`, a stretch of n changed blanks within a run counts as min(n, 3) bytes, since
    an erase sequence could make it; without, as n bytes (each blank written). Colour changes
    and the final cursor placement are not counted, so it errs low.
    Gives (bytes, runs, cells)."""
    total = 0
    runs = changed_runs(before, after)
    for row, column, chars in runs:
        total += len("\x1b[%d;%dH" % (row, column))
        blanks = 0
        for ch in chars + [None]:
            if ch == " ":
                blanks += 1
                continue
            total += min(blanks, SHORTEST_ERASE) if erase else blanks
            blanks = 0
            if ch is not None:
                total += len(ch.encode("utf-8"))
    return total, len(runs), sum(len(chars) for _, _, chars in runs)
