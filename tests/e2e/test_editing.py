"""Editing a tune in a real terminal (tmux, 80 x 25), and taking it to the next run.

argv[1]: the plectra binary; argv[2]: the source tree.

1. Menu "1": the progress screen passes and the editor appears with line F selected.
2. The worked example typed as a user would: lines F, A, E, A, F with frets 3, 0, 4, 20, 0
   give "g++e-c#+++c---e" on row 14 and "20" in column 4 of line A.
3. W draws pictures until a key; that key ("q") is not run as a command.
4. S saves the tune as "song" (SONG.TUN); V and Z export it (SONG.TAB, SONG.TXT); Q and "y"
   end the program with the farewell line.
5. A second run loads "song" from the menu's "2" and shows the same tab and code text.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (EndToEndTest, Session, answer, checks, editor_shown,  # noqa: E402
                     main, open_new_tune, put_note, to_menu)

LINE = "\u2500"
CODE = "g++e-c#+++c---e"
GREEN = 2


def check_worked_example(screen, what):
    """Checks the code text and lines A and F of the worked example."""
    dump = screen.dump()
    checks.equal(screen.text(14), "Zzt code : #PLAY " + CODE, what + ": code text on row 14", dump)
    checks.equal(screen.text(3), "A" + LINE * 4 + "0" + LINE * 3 + "20" + LINE * 3,
                 what + ": line A with 20 in column 4", dump)
    checks.equal(screen.text(8), "F" + LINE * 2 + "3" + LINE * 7 + "0" + LINE,
                 what + ": line F", dump)


def edit_save_and_quit(binary, work_dir):
    """Enters the worked example, draws pictures, saves and exports it and quits."""
    with Session(binary, work_dir, "edit") as session:
        screen = open_new_tune(session)
        checks.equal(screen.text(8), "F" + LINE * 2, "after New: one empty column on line F")
        checks.equal(screen.foregrounds(8, 1, 2), {GREEN}, "after New: label F green")
        checks.equal(screen.text(14), "Zzt code : #PLAY", "after New: empty code text")

        for line_key, fret in (("f", "3"), ("a", "0"), ("e", "4"), ("a", "20"), ("f", "0")):
            put_note(session, line_key, fret)
        screen = session.wait_until(lambda s: CODE in s.text(14), what="five notes entered")
        check_worked_example(screen, "worked example")

        session.send_text("w")
        time.sleep(0.5)  # the pictures never stop changing, so no stable screen is awaited
        pictures = session.capture()
        glyphs = {pictures.cell(r, c).char for r in range(1, 24) for c in range(1, 79)}
        checks.check(glyphs & set("\u263a\u263b\u2665\u2666\u2663\u2660"),
                     "W draws the six pictures", pictures.dump())
        session.send_text("q")
        screen = session.wait_until(editor_shown, what="editor after the pictures")
        checks.equal(screen.text(11), "", "the key that ended W was not taken as Quit")
        check_worked_example(screen, "after W")

        for command, name in (("s", "song"), ("v", "song"), ("z", "song")):
            session.send_text(command)
            session.wait_until(lambda s: "filename :? " in s.text(11), what=command + " prompt")
            answer(session, name)
            session.wait_until(editor_shown, what="editor after " + command)

        session.send_text("q")
        session.wait_until(lambda s: "sure (y/n) ? " in s.text(11), what="quit question")
        answer(session, "y")
        checks.equal(session.wait_exit(), 0, "Q and y end the program")
        checks.check("Plectra" in session.wait_stable().text(1), "farewell line after Q")

    names = sorted(os.listdir(work_dir))
    checks.equal(names, ["SONG.TAB", "SONG.TUN", "SONG.TXT"], "files written, capitalised")
    with open(os.path.join(work_dir, "SONG.TXT"), "rb") as f:
        checks.equal(f.read(), b"#PLAY " + CODE.encode() + b"\r\n*\r\n", "code export bytes")
    with open(os.path.join(work_dir, "SONG.TUN"), "rb") as f:
        lines = f.read().split(b"\r\n")
    checks.equal(len(lines) - 1, 5 + 12 * 6, "tune file of 6 columns has 77 lines")
    checks.equal(lines[:4], [b" 6 ", CODE.encode(), b" 0 ", b" 0 "], "tune file header")


def load_in_new_run(binary, work_dir):
    """Loads the saved tune in a new run and finds the worked example again."""
    with Session(binary, work_dir, "load") as session:
        to_menu(session)
        answer(session, "2")
        session.wait_until(lambda s: "filename :? " in s.text(11), what="load prompt")
        answer(session, "Song")  # names are capitalised, so any case finds SONG.TUN
        screen = session.wait_until(editor_shown, what="editor after load")
        check_worked_example(screen, "loaded in a new run")
        checks.equal(screen.foregrounds(8, 1, 2), {GREEN}, "loaded: line F selected")
        session.send_text("q")
        session.wait_until(lambda s: "sure (y/n) ? " in s.text(11), what="quit question")
        answer(session, "y")
        checks.equal(session.wait_exit(), 0, "second run ends with status 0")
        checks.equal(session.stty_after(), session.stty_before(), "terminal modes as before")


class EditingTest(EndToEndTest):
    """A tune edited, saved and exported, then loaded again by a second run."""

    def test_a_tune_edited_saved_and_loaded_in_a_new_run(self):
        edit_save_and_quit(self.binary, self.work_dir)
        load_in_new_run(self.binary, self.work_dir)


if __name__ == "__main__":
    main()
