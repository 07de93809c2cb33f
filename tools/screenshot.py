#!/usr/bin/env python3
"""Makes docs/editor-screen.svg: the editor screen of a real run of Plectra in tmux (80 x 25).

usage: tools/screenshot.py PLECTRA_BINARY [OUTPUT.svg]

It starts the program, opens a new tune, enters the worked example (lines F, A, E, A, F with
frets 3, 0, 4, 20, 0), reads the screen with its colours through tmux, and draws the cells as
an SVG picture in the PC palette.
"""

import os
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import Session, open_new_tune, put_note  # noqa: E402

PALETTE = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500",
           "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff",
           "#ffff55", "#ffffff"]
CELL_W, CELL_H = 9, 18


def capture_editor(binary):
    """The editor screen after the worked example, as tmux shows it."""
    with tempfile.TemporaryDirectory(prefix="plectra-shot-") as work_dir:
        with Session(binary, work_dir, "shot") as session:
            open_new_tune(session)
            for line, fret in (("f", "3"), ("a", "0"), ("e", "4"), ("a", "20"), ("f", "0")):
                put_note(session, line, fret)
            return session.wait_until(lambda s: "---e" in s.text(14), what="five notes")


def to_svg(screen):
    """The screen as an SVG picture: each cell's background, then its character."""
    width, height = 80 * CELL_W, 25 * CELL_H
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
             'font-family="DejaVu Sans Mono, Menlo, Consolas, monospace" font-size="15">'
             % (width, height),
             '<rect width="100%" height="100%" fill="#000000"/>']
    for row in range(1, 26):
        for column in range(1, 81):
            cell = screen.cell(row, column)
            x, y = (column - 1) * CELL_W, (row - 1) * CELL_H
            if cell.bg:
                parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                             % (x, y, CELL_W, CELL_H, PALETTE[cell.bg]))
            if cell.char.strip():
                parts.append('<text x="%d" y="%d" fill="%s">%s</text>'
                             % (x, y + 14, PALETTE[cell.fg], escape(cell.char)))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    """Captures the editor and writes the picture."""
    binary = sys.argv[1]
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "docs",
                                                                 "editor-screen.svg")
    with open(output, "w", encoding="utf-8") as f:
        f.write(to_svg(capture_editor(binary)))
    print("wrote", output)


if __name__ == "__main__":
    main()
