"""Terminals of other sizes and kinds, in tmux, and ends that are not terminals at all.

argv[1]: the plectra binary; argv[2]: the source tree.

1. At 80 x 24, the menu, New, the worked example (lines F, A, E, A, F with frets 3, 0, 4, 20,
   0), the Quit question and the farewell each show exactly rows 1 to 24 of a run at 80 x 25
   given the same keys (characters, colours and cursor).
2. Shrunk to 60 x 20 while the editor shows the tune: the size notice alone on an otherwise
   blank screen; back at 80 x 25: the same screen as before, cell for cell.
3. TERM=vt100 (no colours): the selected tab line's label is shown in another attribute than the
   other five, the legend's key letters in another than its words, and the message box in
   another than the screen around it.
4. TERM=dumb (no cursor addressing), standard input from /dev/null, and standard output into a
   file: one line on standard error naming what is missing, exit status 1, and nothing else
   written (the pane shows that line alone; the file stays empty).
"""

import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (COLUMNS, EndToEndTest, Session, answer, checks, editor_shown,  # noqa: E402
                     main, open_new_tune, put_note, to_menu)
CODE = "g++e-c#+++c---e"


def stages(session):
    """The screens of the menu, New, the worked example, Quit's question and the farewell."""
    screens = []
    to_menu(session)
    screens.append(("menu", session.wait_stable()))
    answer(session, "1")
    screens.append(("New", session.wait_until(editor_shown, what="editor")))
    for line_key, fret in (("f", "3"), ("a", "0"), ("e", "4"), ("a", "20"), ("f", "0")):
        put_note(session, line_key, fret)
    screens.append(("worked example",
                    session.wait_until(lambda s: CODE in s.text(14), what="five notes")))
    session.send_text("q")
    screens.append(("Quit question",
                    session.wait_until(lambda s: "sure (y/n) ? " in s.text(11),
                                       what="quit question")))
    answer(session, "y")
    status = session.wait_exit()
    screens.append(("farewell", session.wait_stable()))
    return screens, status


def rows_1_to_24(screen):
    return [screen.rows[row][:COLUMNS] for row in range(24)], screen.cursor


def twenty_four_rows(binary, work_dir):
    with Session(binary, work_dir, "rows25") as session:
        full, full_status = stages(session)
    with Session(binary, work_dir, "rows24", rows=24) as session:
        short, short_status = stages(session)
    for (name, expected), (_, shown) in zip(full, short):
        checks.check(rows_1_to_24(shown) == rows_1_to_24(expected),
                     "80 x 24, %s: rows 1 to 24 as at 80 x 25" % name,
                     "80 x 25:\n%s\n80 x 24:\n%s" % (expected.dump(), shown.dump()))
    checks.equal((short_status, full_status), (0, 0), "80 x 24: Quit gives status 0")


def shrink_and_grow(binary, work_dir):
    with Session(binary, work_dir, "shrink") as session:
        open_new_tune(session)
        put_note(session, "a", "7")
        before = session.wait_until(lambda s: "7" in s.text(3), what="a note put")
        session.resize(60, 20)
        small = session.wait_until(lambda s: any("Plectra needs" in s.text(r) for r in range(1, 21)),
                                   what="size notice")
        shown = [row for row in range(1, 21) if small.text(row, 1, 60)]
        checks.equal(len(shown), 1, "60 x 20: the notice alone on the screen", small.dump())
        checks.check(any(small.text(r) == "Plectra needs a terminal of 80 x 24; this one is 60 x 20"
                         .center(60).rstrip() for r in shown),
                     "60 x 20: the notice centred", small.dump())
        session.resize(80, 25)
        after = session.wait_until(editor_shown, what="editor again")
        checks.check(after == before, "back at 80 x 25: the same screen, cell for cell",
                     "before:\n%s\nafter:\n%s" % (before.dump(), after.dump()))


def attributes(screen, row, first, last):
    return {(c.fg, c.bg) for c in screen.rows[row - 1][first - 1:last] if c.char != " "}


def without_colours(binary, work_dir):
    with Session(binary, work_dir, "vt100", environment={"TERM": "vt100"}) as session:
        screen = open_new_tune(session)
        selected = attributes(screen, 8, 1, 2)
        others = [attributes(screen, row, 1, 2) for row in range(3, 8)]
        checks.check(all(selected != other for other in others) and len(set(map(frozenset, others))) == 1,
                     "TERM=vt100: the selected label F differs from labels A to E",
                     "%r against %r\n%s" % (selected, others, screen.dump()))
        checks.check(attributes(screen, 18, 2, 4) != attributes(screen, 18, 5, 6),
                     "TERM=vt100: the legend's key letters differ from its words", screen.dump())
        session.send_text("x")
        box = session.wait_until(lambda s: "number ? " in s.text(11), what="fret prompt")
        checks.check(box.cell(11, 30).bg != box.cell(11, 29).bg or
                     box.cell(11, 30).fg != box.cell(11, 29).fg,
                     "TERM=vt100: the message box differs from the screen around it", box.dump())


def refused(binary, work_dir, name, command, environment=None, message=None):
    """Runs the command in the pane; the program must leave one line and status 1."""
    wrapper = os.path.join(work_dir, "run-" + "".join(c if c.isalnum() else "-" for c in name))
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\n%s\n" % command)
    os.chmod(wrapper, 0o755)
    with Session(wrapper, work_dir, "refused", environment=environment) as session:
        status = session.wait_exit()
        screen = session.wait_stable()
        lines = [screen.text(row) for row in range(1, 26) if screen.text(row)]
        checks.equal(status, 1, name + ": exit status 1")
        checks.check(len(lines) == 1 and lines[0].startswith("plectra: ") and
                     (message is None or message in lines[0]),
                     name + ": one line naming what is missing", screen.dump())
        checks.equal(session.stty_after(), session.stty_before(), name + ": stty -g as before")


def not_terminals(binary, work_dir):
    q = shlex.quote(binary)
    refused(binary, work_dir, "TERM=dumb", "exec " + q, {"TERM": "dumb"},
            "cannot move the cursor")
    refused(binary, work_dir, "standard input from /dev/null", "exec %s < /dev/null" % q,
            message="standard input is not a terminal")
    out = os.path.join(work_dir, "out.txt")
    refused(binary, work_dir, "standard output into a file",
            "exec %s > %s" % (q, shlex.quote(out)), message="standard output is not a terminal")
    with open(out, "rb") as f:
        checks.equal(f.read(), b"", "standard output into a file: the file stays empty")


class TerminalKindsTest(EndToEndTest):
    """Terminals of 24 rows, one that shrinks and grows, one without colours, and ends that are
    no terminal."""

    def test_twenty_four_rows(self):
        twenty_four_rows(self.binary, self.work_dir)

    def test_shrink_and_grow(self):
        shrink_and_grow(self.binary, self.work_dir)

    def test_without_colours(self):
        without_colours(self.binary, self.work_dir)

    def test_not_terminals(self):
        not_terminals(self.binary, self.work_dir)


if __name__ == "__main__":
    main()
