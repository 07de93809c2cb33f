"""A small VT100/xterm screen emulator: enough of what curses programs send to an xterm-256color
terminal to know what the screen shows after every byte.

It understands cursor addressing and motion (CUP, HVP, CUU/CUD/CUF/CUB, CNL/CPL, CHA/HPA, VPA,
HPR/VPR, CR, LF, BS, TAB, IND, RI, NEL), erasing (ED, EL, ECH with the current background, as
xterm's back-colour erase does), inserting and deleting (ICH, DCH, IL, DL, IRM), scrolling
(DECSTBM, SU, SD, scrolling at the bottom of the region), REP, SGR (16, 256 and direct colours,
bold, blink, reverse and the rest), autowrap with xterm's pending-wrap rule, saved cursors
(DECSC/DECRC, SCOSC/SCORC), the alternate screen (47, 1047, 1049), the DEC line-drawing set for
G0 and G1 with SO/SI, and UTF-8 text. Queries (DA, DSR, window reports) get no answer, as from a
terminal that does not support them; OSC, DCS and other strings are skipped.
"""

import codecs

# The line-drawing characters of the DEC special graphics set, by the ASCII letter that selects
# them.
DEC_GRAPHICS = dict(zip("`afgjklmnopqrstuvwxyz{|}~",
                        "◆▒°±┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·"))


class Pen:
    """The attributes that printed characters and erased cells get."""

    __slots__ = ("fg", "bg", "bold", "dim", "italic", "underline", "blink", "reverse",
                 "invisible")

    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = None  # None: the terminal's default; else a palette index or ("rgb", r, g, b)
        self.bg = None
        self.bold = self.dim = self.italic = self.underline = False
        self.blink = self.reverse = self.invisible = False

    def copy(self):
        other = Pen()
        for name in Pen.__slots__:
            setattr(other, name, getattr(self, name))
        return other

    def key(self):
        return (self.fg, self.bg, self.bold, self.dim, self.italic, self.underline, self.blink,
                self.reverse, self.invisible)

    def apply(self, params):
        values = params or [None]
        i = 0
        while i < len(values):
            v = values[i] if values[i] is not None else 0
            if v == 0:
                self.reset()
            elif v == 1:
                self.bold = True
            elif v == 2:
                self.dim = True
            elif v == 3:
                self.italic = True
            elif v == 4:
                self.underline = True
            elif v in (5, 6):
                self.blink = True
            elif v == 7:
                self.reverse = True
            elif v == 8:
                self.invisible = True
            elif v == 21:
                self.underline = True
            elif v == 22:
                self.bold = self.dim = False
            elif v == 23:
                self.italic = False
            elif v == 24:
                self.underline = False
            elif v == 25:
                self.blink = False
            elif v == 27:
                self.reverse = False
            elif v == 28:
                self.invisible = False
            elif 30 <= v <= 37:
                self.fg = v - 30
            elif v == 39:
                self.fg = None
            elif 40 <= v <= 47:
                self.bg = v - 40
            elif v == 49:
                self.bg = None
            elif 90 <= v <= 97:
                self.fg = v - 90 + 8
            elif 100 <= v <= 107:
                self.bg = v - 100 + 8
            elif v in (38, 48):
                colour = None
                if i + 2 < len(values) and values[i + 1] == 5:
                    colour = values[i + 2] or 0
                    i += 2
                elif i + 4 < len(values) and values[i + 1] == 2:
                    colour = ("rgb", values[i + 2], values[i + 3], values[i + 4])
                    i += 4
                else:
                    i = len(values)
                if v == 38:
                    self.fg = colour
                else:
                    self.bg = colour
            i += 1


BLANK_PEN = Pen().key()


class Cell:
    __slots__ = ("char", "pen")

    def __init__(self, char=" ", pen=BLANK_PEN):
        self.char = char
        self.pen = pen

    def look(self):
        """What the cell looks like: its character and the colours that show. A blank shows no
        foreground, so two blanks of the same background look the same."""
        fg, bg, bold, dim, italic, underline, blink, reverse, invisible = self.pen
        if reverse:
            fg, bg = ("reverse-of", bg), ("reverse-of", fg)
        char = " " if invisible else self.char
        if char == " " and not underline and not reverse:
            return (" ", None, bg)
        return (char, fg, bg, bold, dim, italic, underline, blink, reverse)


class Emulator:
    def __init__(self, rows=25, columns=80):
        self.rows, self.columns = rows, columns
        self.main = self._blank_grid()
        self.alternate = self._blank_grid()
        self.grid = self.main
        self.in_alternate = False
        self.pen = Pen()
        self.row = self.column = 0
        self.pending_wrap = False
        self.autowrap = True
        self.insert_mode = False
        self.cursor_visible = True
        self.top, self.bottom = 0, rows - 1
        self.saved = None
        self.saved_1049 = None
        self.charsets = ["B", "B"]
        self.shift = 0
        self.last_char = None
        self._decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self._state = "ground"
        self._buffer = ""
        self.unknown = {}  # sequences this emulator does not model, with counts

    def _blank_grid(self):
        return [[Cell() for _ in range(self.columns)] for _ in range(self.rows)]

    def _erased(self):
        # Back-colour erase: an erased cell takes the current background, nothing else.
        pen = Pen()
        pen.bg = self.pen.bg
        return Cell(" ", pen.key())

    # --- Reading the screen -----------------------------------------------------------------

    def snapshot(self):
        """The screen as it looks: rows of cell looks, and the cursor (1-based)."""
        return Snapshot([[cell.look() for cell in row] for row in self.grid],
                        [[cell.char for cell in row] for row in self.grid],
                        (self.row + 1, self.column + 1), self.in_alternate)

    # --- Feeding bytes ----------------------------------------------------------------------

    def feed(self, data):
        for ch in self._decoder.decode(data):
            self._feed_char(ch)

    def _feed_char(self, ch):
        state = self._state
        if state == "ground":
            if ch == "\x1b":
                self._state = "escape"
                self._buffer = ""
            elif ch < " " or ch == "\x7f":
                self._control(ch)
            else:
                self._print(ch)
        elif state == "escape":
            self._escape(ch)
        elif state == "escape-intermediate":
            self._escape_intermediate(ch)
        elif state == "csi":
            if "@" <= ch <= "~":
                self._state = "ground"
                self._csi(self._buffer, ch)
            elif ch == "\x1b":
                self._state = "escape"
                self._buffer = ""
            elif ch < " ":
                self._control(ch)  # controls inside a sequence act at once
            else:
                self._buffer += ch
        elif state == "string":
            # OSC, DCS, APC, PM, SOS: up to BEL or ST.
            if ch == "\x07":
                self._state = "ground"
            elif ch == "\x1b":
                self._state = "string-escape"
        elif state == "string-escape":
            self._state = "ground" if ch == "\\" else "string"

    def _control(self, ch):
        if ch == "\r":
            self.column = 0
            self.pending_wrap = False
        elif ch in "\n\x0b\x0c":
            self._index()
        elif ch == "\b":
            if self.pending_wrap:
                self.pending_wrap = False
            elif self.column > 0:
                self.column -= 1
        elif ch == "\t":
            self.column = min(self.columns - 1, (self.column // 8 + 1) * 8)
            self.pending_wrap = False
        elif ch == "\x0e":
            self.shift = 1
        elif ch == "\x0f":
            self.shift = 0
        # BEL and the rest do nothing to the screen.

    def _escape(self, ch):
        self._state = "ground"
        if ch == "[":
            self._state = "csi"
            self._buffer = ""
        elif ch in "]P_^X":
            self._state = "string"
        elif ch in "()*+-./# %":
            self._state = "escape-intermediate"
            self._buffer = ch
        elif ch == "7":
            self._save_cursor()
        elif ch == "8":
            self._restore_cursor()
        elif ch == "D":
            self._index()
        elif ch == "E":
            self.column = 0
            self._index()
        elif ch == "M":
            self._reverse_index()
        elif ch == "c":
            self.__init__(self.rows, self.columns)
        elif ch in "=>\\":
            pass
        else:
            self._note("ESC " + ch)

    def _escape_intermediate(self, ch):
        self._state = "ground"
        kind = self._buffer
        if kind == "(":
            self.charsets[0] = ch
        elif kind == ")":
            self.charsets[1] = ch
        # Other designations and DEC line sizes change nothing here.

    def _note(self, what):
        self.unknown[what] = self.unknown.get(what, 0) + 1

    # --- Text -------------------------------------------------------------------------------

    def _print(self, ch):
        if self.charsets[self.shift] == "0":
            ch = DEC_GRAPHICS.get(ch, ch)
        if self.pending_wrap and self.autowrap:
            self.column = 0
            self._index()
        row = self.grid[self.row]
        if self.insert_mode:
            row.insert(self.column, Cell())
            del row[self.columns]
        row[self.column] = Cell(ch, self.pen.key())
        self.last_char = ch
        if self.column == self.columns - 1:
            self.pending_wrap = self.autowrap
        else:
            self.column += 1
            self.pending_wrap = False

    # --- Motion and scrolling ----------------------------------------------------------------

    def _index(self):
        self.pending_wrap = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < self.rows - 1:
            self.row += 1

    def _reverse_index(self):
        self.pending_wrap = False
        if self.row == self.top:
            self._scroll_down(1)
        elif self.row > 0:
            self.row -= 1

    def _scroll_up(self, count):
        for _ in range(min(count, self.bottom - self.top + 1)):
            del self.grid[self.top]
            self.grid.insert(self.bottom, [self._erased() for _ in range(self.columns)])

    def _scroll_down(self, count):
        for _ in range(min(count, self.bottom - self.top + 1)):
            del self.grid[self.bottom]
            self.grid.insert(self.top, [self._erased() for _ in range(self.columns)])

    def _move(self, row, column):
        self.row = max(0, min(self.rows - 1, row))
        self.column = max(0, min(self.columns - 1, column))
        self.pending_wrap = False

    def _save_cursor(self):
        self.saved = (self.row, self.column, self.pen.copy(), list(self.charsets), self.shift,
                      self.pending_wrap)

    def _restore_cursor(self):
        if self.saved is None:
            self._move(0, 0)
            self.pen.reset()
            return
        self.row, self.column, pen, charsets, self.shift, self.pending_wrap = self.saved
        self.pen = pen.copy()
        self.charsets = list(charsets)

    # --- Control sequences -------------------------------------------------------------------

    def _csi(self, body, final):
        private = ""
        if body and body[0] in "<=>?":
            private, body = body[0], body[1:]
        intermediate = ""
        while body and " " <= body[-1] <= "/":
            intermediate = body[-1] + intermediate
            body = body[:-1]
        params = []
        for part in body.split(";") if body else []:
            part = part.split(":")[0]
            params.append(int(part) if part.isdigit() else None)
        if intermediate or (private and final not in "hlm"):
            return  # DECSCUSR, DECSTR, queries and other private sequences
        if private == ">" and final == "m":
            return  # xterm key modifier options

        def p(index, default=1):
            value = params[index] if index < len(params) else None
            return default if value is None or value == 0 else value

        def p0(index):
            value = params[index] if index < len(params) else None
            return 0 if value is None else value

        if final in "Hf":
            self._move(p(0) - 1, p(1) - 1)
        elif final == "A":
            self._move(max(self.top if self.row >= self.top else 0, self.row - p(0)),
                       self.column)
        elif final == "B":
            self._move(min(self.bottom if self.row <= self.bottom else self.rows - 1,
                           self.row + p(0)), self.column)
        elif final in "Ca":
            self._move(self.row, self.column + p(0))
        elif final == "D":
            self._move(self.row, self.column - p(0))
        elif final == "E":
            self._move(self.row + p(0), 0)
        elif final == "F":
            self._move(self.row - p(0), 0)
        elif final in "G`":
            self._move(self.row, p(0) - 1)
        elif final == "d":
            self._move(p(0) - 1, self.column)
        elif final == "e":
            self._move(self.row + p(0), self.column)
        elif final == "J":
            self._erase_display(p0(0))
        elif final == "K":
            self._erase_line(p0(0))
        elif final == "X":
            row = self.grid[self.row]
            for c in range(self.column, min(self.columns, self.column + p(0))):
                row[c] = self._erased()
            self.pending_wrap = False
        elif final == "@":
            row = self.grid[self.row]
            for _ in range(min(p(0), self.columns - self.column)):
                row.insert(self.column, self._erased())
                del row[self.columns]
            self.pending_wrap = False
        elif final == "P":
            row = self.grid[self.row]
            for _ in range(min(p(0), self.columns - self.column)):
                del row[self.column]
                row.append(self._erased())
            self.pending_wrap = False
        elif final in "LM":
            if self.top <= self.row <= self.bottom:
                saved_top = self.top
                self.top = self.row
                if final == "L":
                    self._scroll_down(p(0))
                else:
                    self._scroll_up(p(0))
                self.top = saved_top
                self.column = 0
                self.pending_wrap = False
        elif final == "S":
            self._scroll_up(p(0))
        elif final == "T":
            self._scroll_down(p(0))
        elif final == "b":
            if self.last_char is not None:
                for _ in range(p(0)):
                    self._print(self.last_char)
        elif final == "m":
            self.pen.apply(params)
        elif final == "r":
            top, bottom = p(0) - 1, p(1, self.rows) - 1
            if bottom >= self.rows:
                bottom = self.rows - 1
            if top < bottom:
                self.top, self.bottom = top, bottom
                self._move(0, 0)
        elif final in "hl":
            self._modes(private, params, final == "h")
        elif final == "s" and not private:
            self._save_cursor()
        elif final == "u":
            self._restore_cursor()
        elif final in "tncqx":
            pass  # window operations and reports: no answer
        else:
            self._note("CSI %s%s%s" % (private, body, final))

    def _erase_display(self, mode):
        if mode == 0:
            self._erase_line(0)
            for r in range(self.row + 1, self.rows):
                self.grid[r] = [self._erased() for _ in range(self.columns)]
        elif mode == 1:
            self._erase_line(1)
            for r in range(0, self.row):
                self.grid[r] = [self._erased() for _ in range(self.columns)]
        elif mode in (2, 3):
            for r in range(self.rows):
                self.grid[r] = [self._erased() for _ in range(self.columns)]
        self.pending_wrap = False

    def _erase_line(self, mode):
        row = self.grid[self.row]
        if mode == 0:
            span = range(self.column, self.columns)
        elif mode == 1:
            span = range(0, self.column + 1)
        else:
            span = range(self.columns)
        for c in span:
            row[c] = self._erased()
        self.pending_wrap = False

    def _modes(self, private, params, on):
        for mode in params:
            if private == "?":
                if mode == 7:
                    self.autowrap = on
                elif mode == 25:
                    self.cursor_visible = on
                elif mode in (47, 1047, 1049):
                    self._switch_screen(on, mode)
            elif mode == 4:
                self.insert_mode = on

    def _switch_screen(self, on, mode):
        if on == self.in_alternate:
            return
        if on:
            if mode == 1049:
                self._save_cursor()
            self.grid = self.alternate
            self.in_alternate = True
            if mode in (1047, 1049):
                self._erase_display(2)
        else:
            if mode == 1047:
                self._erase_display(2)
            self.grid = self.main
            self.in_alternate = False
            if mode == 1049:
                self._restore_cursor()


class Snapshot:
    """A screen as it looked at one moment."""

    def __init__(self, looks, chars, cursor, alternate):
        self.looks = looks
        self.chars = chars
        self.cursor = cursor
        self.alternate = alternate

    def text(self, row):
        """Row `row` (1-based) as text, trailing blanks removed."""
        return "".join(self.chars[row - 1]).rstrip(" ")

    def contains(self, text):
        return any(text in "".join(row) for row in self.chars)

    def dump(self):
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
