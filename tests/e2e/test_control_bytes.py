"""A tune file full of control bytes reaches the terminal as glyphs only.

argv[1]: the plectra binary; argv[2]: the source tree.

The tune file's code text and cells hold ESC (alone, before "c", "]2;PWNED" BEL and "[2J"),
BEL, backspace, CR and LF (inside quoted fields, where the field rules keep them), the 8-bit
controls 0x90, 0x9B and 0x9D, and other bytes from 128 to 255. Each control byte stands next to
a marker letter, so its raw form in the output can be told from the terminal adapter's own
bytes.

1. In a pseudo-terminal (TERM=xterm-256color, 80 x 25, UTF-8): the file is loaded from the menu
   and shown, then Ctrl-C ends the program (which prints its last screen, the editor, again).
   Every byte written is valid UTF-8 without C1 controls; every ESC starts a well-formed
   sequence of a kind that curses uses for drawing (CSI cursor, erase, colour and mode
   sequences, character-set and keypad selection) and none that reports, retitles or resets
   the terminal; there is no BEL at all; no marker letter is followed by the raw control byte
   of the file; and each marker run appears as its code page 437 glyphs (for example
   "Q\u25d8R" for Q, backspace, R).
2. In tmux: the same file loaded shows the glyphs on the editor screen (row 14 for the code
   text, rows 3 to 7 for the cells), the editor screen is whole (no clear or reset took
   effect) and the pane's title was not changed by the file's "ESC ] 2 ; PWNED BEL".
"""

import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, Session, checks, editor_shown, main  # noqa: E402

# Code page 437 glyphs of the control bytes used here; bytes from 128 up as Python's cp437.
CONTROL_GLYPHS = {0x07: "\u2022", 0x08: "\u25d8", 0x0A: "\u25d9", 0x0D: "\u266a",
                  0x1B: "\u2190"}


def glyphs(data):
    """The text the screen shows for the bytes: each byte's code page 437 glyph."""
    return "".join(CONTROL_GLYPHS.get(b) or bytes([b]).decode("cp437") for b in data)


CODE_TEXT = (b"Q\x08R S\r\nT U\x07V W\x1bcX \x1b]2;PWNED\x07 \x9b6n "
             b"\x80\xe1\xb0\xfe\xff")
# The cells of column 1, lines A to F, as the file spells them (quoted where they hold a CR).
CELL_FIELDS = [b'"Y\x1b[2J"', b"Z\x08\x1b", b'"\x9b\x9d\x90\x07"', b"\xc4", b'"a\r\nb"',
               b"\x1b"]
CELL_VALUES = [b"Y\x1b[2J", b"Z\x08\x1b", b"\x9b\x9d\x90\x07", b"\xc4", b"a\r\nb", b"\x1b"]

# A marker letter and the raw control byte that follows it in the file; the output must not
# hold these pairs.
RAW_PAIRS = [b"Q\x08", b"S\r", b"U\x07", b"W\x1b", b"Y\x1b", b"Z\x08", b"a\r"]
# Runs of the file that must appear as glyphs.
GLYPH_RUNS = [b"Q\x08R S\r\nT U\x07V W\x1bcX", b"\x1b]2;PWNED\x07", b"\x9b6n \x80\xe1\xb0\xfe",
              b"Y\x1b[2J", b"Z\x08\x1b", b"\x9b\x9d\x90\x07", b"a\r\nb"]


def tune_file():
    """The bytes of a tune file of two columns whose code text and cells hold control bytes."""
    def number(value):
        """A number field as the program writes it."""
        return b" %d \r\n" % value

    data = number(2) + b'"' + CODE_TEXT + b'"\r\n' + number(0) + number(0)
    for line, cell in enumerate(CELL_FIELDS):
        data += number(3 if line == 0 else 0) + cell + b"\r\n"
    data += (number(0) + b"\r\n") * 6
    return data + number(1)


# -- 1. the bytes written to a pseudo-terminal --------------------------------------------------

# ESC sequences that drawing with curses uses. CSI: cursor moves and positions, erasing,
# inserting and deleting, scrolling regions, repeat, colours and attributes, modes; "t" only as
# the title-stack push and pop of xterm's alternate screen. Then character sets, keypad modes,
# cursor save and restore, reverse index.
_CSI = re.compile(rb"\x1b\[([0-?]*)([ -/]*)([@-~])")
_CSI_FINALS = set(b"@ABCDEFGHJKLMPSTXZbdfhlmr")
_TITLE_STACK = {b"22;0;0", b"23;0;0"}
_OTHER = re.compile(rb"\x1b([()][0-9A-Za-z]|[=>78M])")


def bad_escapes(output):
    """The ESC sequences of the output that drawing does not use, as a list of byte strings."""
    bad = []
    position = output.find(b"\x1b")
    while position >= 0:
        csi = _CSI.match(output, position)
        other = _OTHER.match(output, position)
        if csi:
            final = csi.group(3)[0]
            ok = final in _CSI_FINALS or (final == ord("t") and csi.group(1) in _TITLE_STACK)
            end = csi.end()
        elif other:
            ok, end = True, other.end()
        else:
            ok, end = False, position + 1
        if not ok:
            bad.append(output[position:position + 12])
        position = output.find(b"\x1b", end)
    return bad


def run_in_pty(binary, work_dir):
    """Runs the program in a pseudo-terminal: load "ctl", then Ctrl-C. Gives the bytes it
    wrote and its exit status."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work_dir)
        os.environ.update({"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        os.execv(binary, [binary])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    output = bytearray()

    def read_until(predicate, timeout=10.0):
        """Reads the program's output until predicate(output) holds or the timeout passes."""
        deadline = time.monotonic() + timeout
        while not predicate(output) and time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.05)
            if ready:
                try:
                    chunk = os.read(fd, 65536)
                except OSError:  # the program has ended and the terminal is gone
                    return
                if not chunk:
                    return
                output.extend(chunk)

    read_until(lambda o: "PLECTRA".encode() in o)
    os.write(fd, b" ")
    read_until(lambda o: b"your choice :" in o)
    os.write(fd, b"2\r")
    read_until(lambda o: b"filename :" in o)
    os.write(fd, b"ctl\r")
    read_until(lambda o: b"(W)" in o)
    time.sleep(0.3)
    read_until(lambda o: False, timeout=0.3)
    os.write(fd, b"\x03")
    read_until(lambda o: False, timeout=3.0)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return bytes(output), os.waitstatus_to_exitcode(status)


def check_pty_output(binary, work_dir):
    """Checks the bytes written to a pseudo-terminal: no control byte of the tune reaches it."""
    output, status = run_in_pty(binary, work_dir)
    checks.equal(status, 130, "pty: Ctrl-C ends the program")
    checks.check(b"(W)" in output, "pty: the editor screen was drawn")
    try:
        text = output.decode("utf-8")
    except UnicodeDecodeError as error:
        checks.check(False, "pty: the output is valid UTF-8", str(error))
        return
    checks.check(True, "pty: the output is valid UTF-8")
    c1 = sorted({"U+%04X" % ord(ch) for ch in text if 0x80 <= ord(ch) <= 0x9F})
    checks.check(not c1, "pty: no 8-bit control characters in the output", ", ".join(c1))
    bad = bad_escapes(output)
    checks.check(not bad, "pty: every ESC starts a drawing sequence of curses",
                 repr(bad[:10]))
    checks.equal(output.count(b"\x07"), 0, "pty: no BEL in the output")
    for pair in RAW_PAIRS:
        checks.check(pair not in output, "pty: %r of the file does not reach the terminal raw"
                     % pair)
    for run in GLYPH_RUNS:
        checks.check(glyphs(run) in text, "pty: %r shown as %s" % (run, glyphs(run)))


# -- 2. the screen in tmux -------------------------------------------------------------------

def check_tmux_screen(binary, work_dir):
    """Checks the tune's glyphs on tmux's screen, and that its title did not change."""
    with Session(binary, work_dir, "control-bytes") as session:
        title_before = session.tmux("display-message", "-p", "-t", "main",
                                    "#{pane_title}").stdout
        session.wait_until(lambda s: s.text(5).startswith("\u255a"), what="title screen")
        session.send_text(" ")
        session.wait_until(lambda s: s.text(7) == "your choice :", what="menu")
        session.send_text("2")
        session.send_keys("Enter")
        session.wait_until(lambda s: "filename :? " in s.text(11), what="load question")
        session.send_text("ctl")
        session.send_keys("Enter")
        screen = session.wait_until(editor_shown, what="editor with the loaded tune")
        dump = screen.dump()
        checks.equal(screen.text(14), "Zzt code : #PLAY " + glyphs(CODE_TEXT),
                     "tmux: the code text as glyphs on row 14", dump)
        line = "\u2500"
        for index, cell in enumerate(CELL_VALUES):
            row = 3 + index
            expected = "ABCDEF"[index] + line + line + glyphs(cell) + line
            checks.equal(screen.text(row), expected,
                         "tmux: the cell of line %s as glyphs" % "ABCDEF"[index], dump)
        checks.check(screen.text(1).strip().startswith("\u263b"),
                     "tmux: the title row is still there (nothing cleared the screen)", dump)
        title_after = session.tmux("display-message", "-p", "-t", "main",
                                   "#{pane_title}").stdout
        checks.equal(title_after, title_before, "tmux: the pane title is unchanged")
        session.send_keys("C-c")
        checks.equal(session.wait_exit(), 130, "tmux: Ctrl-C ends the program")
        checks.equal(session.stty_after(), session.stty_before(), "tmux: terminal modes restored")


class ControlBytesTest(EndToEndTest):
    """A tune whose cells hold control bytes, drawn on a pseudo-terminal and in tmux."""

    def test_control_bytes_are_drawn_as_glyphs(self):
        with open(os.path.join(self.work_dir, "CTL.TUN"), "wb") as f:
            f.write(tune_file())
        check_pty_output(self.binary, self.work_dir)
        check_tmux_screen(self.binary, self.work_dir)


if __name__ == "__main__":
    main()
