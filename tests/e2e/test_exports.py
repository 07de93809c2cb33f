"""Adding to the file of the last export, in a real terminal (tmux, 80 x 25).

argv[1]: the plectra binary; argv[2]: the source tree.

1. The worked example typed as a user would (lines F, A, E, A, F; frets 3, 0, 4, 20, 0).
2. Z under "song", then a note more, then Z under "song" again: the question
   "Add to old file(y/n)" is put, "y" keeps the first line, so SONG.TXT holds both "#PLAY "
   lines and one end marker.
3. V under "song" twice, "y" the second time: SONG.TAB holds both tab blocks, byte for byte,
   and one end marker; SONG.TXT is left as it was.
4. Q and "y" end the program with status 0.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import EndToEndTest, Session, answer, checks, editor_shown, main  # noqa: E402

LINE = b"\xc4"  # the tab's string character in the file


def put_note(session, line_key, fret):
    """Puts a note in and waits for the editor again."""
    harness.put_note(session, line_key, fret)
    session.wait_until(editor_shown, what="editor after the note")


def export(session, command, name, reply=None):
    """Runs V or Z under the name; answers the question when it must come."""
    session.send_text(command)
    session.wait_until(lambda s: "filename :? " in s.text(11), what=command + " prompt")
    answer(session, name)
    if reply is not None:
        screen = session.wait_until(lambda s: "Add to old file(y/n)? " in s.text(11),
                                    what="the question to add")
        checks.equal(screen.text(11, 31, 52), "Add to old file(y/n)?",
                     command + ": the question in the box at row 11, column 31")
        answer(session, reply)
    return session.wait_until(editor_shown, what="editor after " + command)


def tab_block(cells):
    """The file bytes of one tab block: cells[line] is the list of cell texts of that line."""
    block = b"\r\n"
    for label, line in zip(b"ABCDEF", cells):
        block += bytes([label]) + LINE
        for cell in line:
            block += LINE + cell
        block += b" \r\n"
    return block


class ExportsTest(EndToEndTest):
    """Both exports, then both again under the same name with "y"."""

    def test_two_exports_of_each_kind_into_one_file(self):
        work_dir = self.work_dir
        with Session(self.binary, work_dir, "exports") as session:
            session.wait_until(lambda s: s.text(5).startswith("\u255a"), what="title screen")
            session.send_text(" ")
            session.wait_until(lambda s: s.text(7) == "your choice :", what="menu")
            answer(session, "1")
            session.wait_until(editor_shown, what="editor after New")
            for line_key, fret in (("f", "3"), ("a", "0"), ("e", "4"), ("a", "20"), ("f", "0")):
                put_note(session, line_key, fret)
            screen = session.wait_stable()
            code = screen.text(14)[len("Zzt code : #PLAY "):]
            checks.check(code.startswith("g++e-c#+++c") and code.endswith("e"),
                         "the worked example's code text", screen.dump())

            export(session, "z", "song")
            export(session, "v", "song")
            put_note(session, "a", "20")
            screen = session.wait_stable()
            code_after = screen.text(14)[len("Zzt code : #PLAY "):]
            checks.check(code_after.startswith(code) and code_after.endswith("c")
                         and len(code_after) > len(code), "a sixth note", screen.dump())
            export(session, "z", "song", "y")
            export(session, "v", "song", "y")

            session.send_text("q")
            session.wait_until(lambda s: "sure (y/n) ? " in s.text(11), what="quit question")
            answer(session, "y")
            checks.equal(session.wait_exit(), 0, "Q and y end the program")

        with open(os.path.join(work_dir, "SONG.TXT"), "rb") as f:
            checks.equal(f.read(), b"#PLAY " + code.encode() + b"\r\n#PLAY "
                         + code_after.encode() + b"\r\n*\r\n",
                         "SONG.TXT holds both #PLAY lines and one end marker")

        dash = LINE
        five = [
            [dash, b"0", dash, b"20", dash, b""],   # A
            [dash, dash, dash, dash, dash, b""],    # B
            [dash, dash, dash, dash, dash, b""],    # C
            [dash, dash, dash, dash, dash, b""],    # D
            [dash, dash, b"4", dash, dash, b""],    # E
            [b"3", dash, dash, dash, b"0", b""],    # F
        ]
        six = [line[:5] + [b"20" if label == 0 else dash, b""] for label, line in enumerate(five)]
        with open(os.path.join(work_dir, "SONG.TAB"), "rb") as f:
            checks.equal(f.read(), tab_block(five) + tab_block(six) + b"*\r\n",
                         "SONG.TAB holds both tab blocks and one end marker")
        checks.equal(sorted(os.listdir(work_dir)), ["SONG.TAB", "SONG.TXT"],
                     "only the two export files")


if __name__ == "__main__":
    main()
