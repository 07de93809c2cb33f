"""Keys typed ahead: thousands of keys sent to the program at once are all taken, in order, in a
real terminal (tmux, 80 x 25).

argv[1]: the plectra binary; argv[2]: the source tree.

After New, one burst of keys (a single tmux send-keys) goes to the editor:

- for each of 29 notes: the letters "abcdeffedcba", then the letter of the note's line (B, C or
  D, never the line of the note before), then "+-" 29 times, then "x", "0" and Enter. A lost or
  reordered letter, "+" or "-" puts the note on another line (the "+-" pairs never reach line 1
  or 6, so dropping one of them moves the line by one), a lost "x", "0" or Enter loses the note
  or its fret, or turns later keys into a fret;
- then "s" and a file name typed with line-input editing: 255 "A"s (a full entry), 45 "B"s that
  are ignored, 300 backspaces (DEL, as the backspace key sends it; the last 45 meet an empty
  entry), "typed", 1000 "Z"s of which 250 fit, 250 backspaces, "ahead" and Enter.

The tab on the screen must show fret 0 of note i on line i's row and "-" on the others, and
TYPEDAHEAD.TUN must exist and hold the same 29 notes: every key taken, in order.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (EndToEndTest, Session, checks, editor_shown, main,  # noqa: E402
                     open_new_tune, wait_for_file)
LINE = "\u2500"
NOTES = 29
LETTERS = "abcdef"
BACKSPACE = "\x7f"


def note_lines():
    """The line (1 to 6) of each note: B, C, D in turn, so no two notes in a row share one."""
    return [2 + i % 3 for i in range(NOTES)]


def command_keys():
    """The keys of every note: each line key and "+-" many times over, then the note's line,
    X, fret 0 and Enter."""
    keys = []
    for line in note_lines():
        keys.append("abcdeffedcba" + LETTERS[line - 1] + "+-" * 29 + "x0\r")
    return "".join(keys)


def name_keys():
    """The save typed after the notes: S and a name typed past its limit and cut back with
    Backspace, so that only "typedahead" is left."""
    return ("s" + "A" * 255 + "B" * 45 + BACKSPACE * 300 + "typed" + "Z" * 1000
            + BACKSPACE * 250 + "ahead\r")


def expected_tab_row(line):
    """The tab row of the line once every note is in."""
    cells = "".join(LINE + ("0" if note_line == line else LINE) for note_line in note_lines())
    return "ABCDEF"[line - 1] + LINE + cells + LINE


def check_saved_tune(data):
    """Checks the column count and every note's cells in the saved tune file."""
    lines = data.split(b"\r\n")
    checks.equal(lines[0], b" %d " % (NOTES + 1), "TYPEDAHEAD.TUN: the column count")
    cells = []
    for column in range(1, NOTES + 1):
        base = 4 + 12 * (column - 1)
        cells.append([lines[base + 2 * (line - 1) + 1] for line in range(1, 7)])
    expected = [[b"0" if line == note_line else b"\xc4" for line in range(1, 7)]
                for note_line in note_lines()]
    checks.equal(cells, expected, "TYPEDAHEAD.TUN: the 29 notes on their lines, in order")


class TypedAheadTest(EndToEndTest):
    """Hundreds of keys typed at once: every one is taken, in order."""

    def test_a_burst_of_keys_is_taken_whole(self):
        binary, work_dir = self.binary, self.work_dir
        keys = command_keys() + name_keys()
        with Session(binary, work_dir, "typed-ahead") as session:
            open_new_tune(session)

            started = time.monotonic()
            session.send_text(keys)
            print("sent %d keys at once (%d to the command loop and the fret questions, "
                  "%d to the save)" % (len(keys), len(command_keys()), len(name_keys())))
            saved = wait_for_file(os.path.join(work_dir, "TYPEDAHEAD.TUN"), timeout=120)
            checks.check(saved is not None, "the save typed last wrote TYPEDAHEAD.TUN")
            screen = session.wait_until(editor_shown, timeout=30, what="editor after the keys")
            print("all keys taken in %.1f s" % (time.monotonic() - started))
            dump = screen.dump()
            for line in range(1, 7):
                checks.equal(screen.text(2 + line), expected_tab_row(line),
                             "tab line %s: the notes of the burst on their lines"
                             % "ABCDEF"[line - 1], dump)
            checks.equal(sorted(os.listdir(work_dir)), ["TYPEDAHEAD.TUN"],
                         "no other file was written")
            if saved is not None:
                check_saved_tune(saved)
            session.send_text("q")
            session.wait_until(lambda s: "sure (y/n) ? " in s.text(11), what="quit question")
            session.send_text("y")
            session.send_keys("Enter")
            checks.equal(session.wait_exit(), 0, "the program ends with the farewell")


if __name__ == "__main__":
    main()
