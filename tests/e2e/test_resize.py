"""Shrinking the terminal while the editor shows a tune, typing while it is small, and growing it
back, in tmux.

argv[1]: the plectra binary; argv[2]: the source tree.

1. The editor shows a tune of two notes (lines F and A); the window shrinks to 60 x 20: the pane
   shows the notice "Plectra needs a terminal of 80 x 24; this one is 60 x 20".
2. While it is small, "a", "x", "5" and Enter put a note on line A, and "s", "small" and Enter
   save the tune: SMALL.TUN appears and holds the three notes, so the keys reached the program
   as typed while the notice stayed on the pane.
3. Back at 80 x 25: the pane shows exactly the screen (characters, colours and cursor) of a
   second run that was given the same keys at 80 x 25 without any resize.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (EndToEndTest, Session, answer, checks, editor_shown, main,  # noqa
                     open_new_tune, put_note, wait_for_file)
SMALL_NOTICE = "Plectra needs a terminal of 80 x 24; this one is 60 x 20"


def start_tune(session):
    """New, then fret 3 on line F and fret 0 on line A."""
    open_new_tune(session)
    for line_key, fret in (("f", "3"), ("a", "0")):
        put_note(session, line_key, fret)
    return session.wait_until(lambda s: editor_shown(s) and s.text(14).endswith("g++e"),
                              what="editor with two notes")


def keys_of_the_small_window(session):
    """A note on line A at fret 5, then a save as "small"."""
    session.send_text("ax5")
    session.send_keys("Enter")
    session.send_text("s")
    answer(session, "small")


def notice_shown(screen):
    """True while the size notice is on the screen."""
    return any(SMALL_NOTICE in screen.text(row) for row in range(1, 21))


def resized_run(binary, work_dir):
    """Makes the window small, types keys there, and makes it large again; gives the screen."""
    with Session(binary, work_dir, "resize") as session:
        start_tune(session)
        session.resize(60, 20)
        small = session.wait_until(notice_shown, what="the size notice")
        checks.check(notice_shown(small), "60 x 20: the size notice is shown", small.dump())
        keys_of_the_small_window(session)
        saved = wait_for_file(os.path.join(work_dir, "SMALL.TUN"))
        checks.check(saved is not None, "60 x 20: the save typed while small wrote SMALL.TUN")
        if saved is not None:
            lines = saved.split(b"\r\n")
            checks.equal(lines[0], b" 4 ", "SMALL.TUN: three notes, so the column count is 4")
            checks.equal(lines[1], b"g++ea", "SMALL.TUN: the code text of the three notes")
            # Column 3, line A: fret and cell on lines 5 + 12 * 2 and 6 + 12 * 2.
            checks.equal(lines[28:30], [b" 5 ", b"5"], "SMALL.TUN: fret 5 on line A, column 3")
        still_small = session.wait_stable()
        checks.check(notice_shown(still_small), "60 x 20: the notice stays while keys arrive",
                     still_small.dump())
        session.resize(80, 25)
        return session.wait_until(lambda s: editor_shown(s) and s.text(14).endswith("g++ea"),
                                  what="the editor back at 80 x 25")


def reference_run(binary, work_dir):
    """The same keys without a resize; gives the screen."""
    with Session(binary, work_dir, "resize-reference") as session:
        start_tune(session)
        keys_of_the_small_window(session)
        return session.wait_until(lambda s: editor_shown(s) and s.text(14).endswith("g++ea"),
                                  what="the reference editor")


class ResizeTest(EndToEndTest):
    """A window made small and large again gives the same screen as a run without it."""

    def test_a_resize_and_back_changes_nothing(self):
        back = resized_run(self.binary, self.work_dir)
        reference_dir = os.path.join(self.work_dir, "reference")
        os.mkdir(reference_dir)
        reference = reference_run(self.binary, reference_dir)
        checks.equal(back.text(14), "Zzt code : #PLAY g++ea",
                     "80 x 25: the code text of three notes", back.dump())
        checks.check(back == reference,
                     "80 x 25: the same screen as a run without resize, with the small window's "
                     "keys", "after the resize:\n%s\nwithout resize:\n%s"
                     % (back.dump(), reference.dump()))


if __name__ == "__main__":
    main()
