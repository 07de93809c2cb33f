"""What an xterm-256color terminal shows after a stream of bytes, through pyte's emulator.

pyte (Debian's python3-pyte, 0.8) models a VT100 with much of xterm. A program that draws
through xterm-256color's terminfo entry also sends what pyte 0.8 leaves out, which this module
adds: REP (repeat the last character), SU and SD (scroll the region up or down), blinking
(SGR 5, 6 and 25), the bright colours 90-97 and 100-107 as colours of their own (pyte makes
them bold), and 256-colour indices kept as numbers.

Colours read back as terminal colour numbers: 0-7 the ANSI colours, 8-15 the bright ones,
16-255 the palette, None the terminal's default, and a "rrggbb" text for a direct colour.

    terminal = XtermTerminal(25, 80)
    terminal.feed(b"\\x1b[2;3H\\x1b[31mA\\x1bb2")   # bytes, as read from a pseudo-terminal
    terminal.cell(2, 3)  # -> Look("A", fg=1, bg=None, ...)
"""

import collections
import sys

try:
    import pyte
except ImportError:
    # A Python of its own (pyenv, a virtual environment) does not see Debian's packages.
    sys.path.append("/usr/lib/python3/dist-packages")
    import pyte

_ANSI_NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]

# A cell as pyte keeps it, with the blink bit that pyte's own cells lack.
Char = collections.namedtuple(
    "Char", "data fg bg bold italics underscore strikethrough reverse blink")

# What a cell looks like: its character and the attributes that show.
Look = collections.namedtuple("Look", "char fg bg bold underline blink reverse")


def colour_number(colour):
    """A pyte colour as a terminal colour number (see the module's text)."""
    if colour == "default":
        return None
    if isinstance(colour, int):
        return colour
    if colour in _ANSI_NAMES:
        return _ANSI_NAMES.index(colour)
    return colour


class XtermScreen(pyte.Screen):
    """pyte's screen with the sequences of xterm-256color that pyte 0.8 does not model."""

    def __init__(self, columns, lines):
        """A blank screen of the size."""
        self.last_drawn = None
        super().__init__(columns, lines)

    @property
    def default_char(self):
        """A blank in the default colours, not blinking."""
        return Char(" ", "default", "default", False, False, False, False,
                    pyte.modes.DECSCNM in self.mode, False)

    def reset(self):
        """pyte's reset, with the cursor's attributes in cells that can blink."""
        super().reset()
        self.cursor.attrs = self.default_char
        self.last_drawn = None

    def draw(self, data):
        """Draws the text and remembers its last character for REP."""
        super().draw(data)
        if data:
            self.last_drawn = data[-1]

    def repeat_last(self, count=1, **_):
        """REP: the last character drawn, count times more."""
        if self.last_drawn is not None:
            self.draw(self.last_drawn * max(count, 1))

    def scroll_up(self, count=1, **_):
        """SU: the scrolling region moves up count rows; the cursor stays."""
        self._scroll(max(count, 1), self.index, bottom=True)

    def scroll_down(self, count=1, **_):
        """SD: the scrolling region moves down count rows; the cursor stays."""
        self._scroll(max(count, 1), self.reverse_index, bottom=False)

    def _scroll(self, count, step, bottom):
        """Takes the step count times from the region's bottom (or top) row."""
        top, last = self.margins or pyte.screens.Margins(0, self.lines - 1)
        x, y = self.cursor.x, self.cursor.y
        for _ in range(count):
            self.cursor.y = last if bottom else top
            step()
        self.cursor.x, self.cursor.y = x, y

    def select_graphic_rendition(self, *attrs, **_):
        """SGR: blink, bright colours and palette indices here; the rest as pyte has it."""
        passed = []
        values = list(attrs) or [0]
        i = 0
        while i < len(values):
            value = values[i]
            own = None
            if value in (5, 6):
                own = {"blink": True}
            elif value == 25:
                own = {"blink": False}
            elif 90 <= value <= 97:
                own = {"fg": value - 90 + 8}
            elif 100 <= value <= 107:
                own = {"bg": value - 100 + 8}
            elif value in (38, 48) and values[i + 1:i + 2] == [5] and i + 2 < len(values):
                own = {"fg" if value == 38 else "bg": values[i + 2]}
                i += 2
            elif value in (38, 48) and values[i + 1:i + 2] == [2]:
                passed.extend(values[i:i + 5])
                i += 5
                continue
            if own is None:
                passed.append(value)
            else:
                if passed:
                    super().select_graphic_rendition(*passed)
                    passed = []
                self.cursor.attrs = self.cursor.attrs._replace(**own)
            i += 1
        if passed:
            super().select_graphic_rendition(*passed)


class XtermStream(pyte.ByteStream):
    """pyte's byte stream, with REP, SU and SD sent on to the screen."""

    csi = dict(pyte.ByteStream.csi, b="repeat_last", S="scroll_up", T="scroll_down")


class XtermTerminal:
    """A screen of the given size fed with the bytes a program writes."""

    def __init__(self, rows, columns):
        """A blank terminal of the size, its cursor at the top left."""
        self.rows, self.columns = rows, columns
        self.screen = XtermScreen(columns, rows)
        self.stream = XtermStream(self.screen)

    def feed(self, data):
        """Takes bytes (UTF-8) or text."""
        if isinstance(data, str):
            data = data.encode("utf-8")
        self.stream.feed(data)

    def cell(self, row, column):
        """The look of a cell (1-based row and column)."""
        char = self.screen.buffer[row - 1][column - 1]
        return Look(char.data or " ", colour_number(char.fg), colour_number(char.bg), char.bold,
                    char.underscore, char.blink, char.reverse)

    def cursor(self):
        """The cursor as (row, column), 1-based; a pending wrap shows as column 80."""
        return self.screen.cursor.y + 1, min(self.screen.cursor.x + 1, self.columns)
