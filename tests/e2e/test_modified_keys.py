"""Keys with Ctrl, Shift and Alt in a real terminal (tmux, 80 x 25), as tmux sends them.

argv[1]: the plectra binary; argv[2]: the source tree.

1. Ctrl-Right, Ctrl-F1 and Shift-Home each leave the title screen (a key the program could not
   read would leave the title standing).
2. At "number ?" Alt-Enter is a key of its own (the character 0 and code 0x1C) that the entry
   takes as a character 0, shown blank, instead of ending the entry: "5", Alt-Enter, Enter puts
   fret 5 on the line (were Alt-Enter read as Esc and Enter, fret 0 would go in).
3. Ctrl-Right at "number ?" also appends a character 0 (the cursor moves one cell on).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, Session, checks, is_title, main, open_new_tune  # noqa: E402

LINE = "\u2500"

def key_leaves_title(binary, work_dir, key):
    with Session(binary, work_dir, "title-" + key) as session:
        session.wait_until(is_title, what="title screen")
        session.send_keys(key)
        try:
            screen = session.wait_until(lambda s: s.text(7) == "your choice :", timeout=5,
                                        what="menu after " + key)
            checks.check(screen.text(8) == "?", key + " leaves the title screen for the menu",
                         screen.dump())
        except TimeoutError as error:
            checks.check(False, key + " leaves the title screen for the menu", str(error))


def alt_enter_in_the_fret_entry(binary, work_dir):
    with Session(binary, work_dir, "alt-enter") as session:
        open_new_tune(session)
        session.send_text("ax")
        session.wait_until(lambda s: "number ? " in s.text(11), what="fret prompt")
        session.send_text("5")
        screen = session.wait_until(lambda s: "number ? 5" in s.text(11), what="5 typed")
        column = screen.cursor[1]
        session.send_keys("M-Enter")
        screen = session.wait_until(lambda s: s.cursor[1] == column + 1,
                                    what="Alt-Enter taken as a character")
        checks.check("number ? 5" in screen.text(11),
                     "Alt-Enter keeps the entry and the prompt", screen.dump())
        session.send_keys("C-Right")
        screen = session.wait_until(lambda s: s.cursor[1] == column + 2,
                                    what="Ctrl-Right taken as a character")
        checks.check("number ? 5" in screen.text(11), "Ctrl-Right appends a character too",
                     screen.dump())
        session.send_keys("Enter")
        screen = session.wait_until(lambda s: s.text(11) == "" and s.text(3) != "A" + LINE * 2,
                                    what="the note put")
        checks.equal(screen.text(3), "A" + LINE * 2 + "5" + LINE,
                     "5, Alt-Enter, Ctrl-Right, Enter puts fret 5 on line A", screen.dump())


class ModifiedKeysTest(EndToEndTest):
    """Keys with Ctrl, Shift or Alt held down."""

    def test_a_modified_key_leaves_the_title(self):
        for key in ("C-Right", "C-F1", "S-Home"):
            key_leaves_title(self.binary, self.work_dir, key)

    def test_alt_enter_in_the_fret_entry(self):
        alt_enter_in_the_fret_entry(self.binary, self.work_dir)


if __name__ == "__main__":
    main()
