#!/bin/sh
# Fails when the program imports a curses drawing or input function: it draws and reads keys
# itself and takes only the terminal's capabilities from ncurses' terminfo library.
#   tests/check_no_curses.sh PLECTRA_BINARY
set -eu
binary=$1
symbols=$(nm -D --undefined-only "$binary") || { echo "nm cannot read $binary"; exit 1; }
# The check sees the library's names at all: the terminfo functions must be there.
if ! printf '%s\n' "$symbols" | grep -q -w 'tigetstr'; then
    echo "tigetstr is not among the imported functions; the check cannot see them"
    exit 1
fi
found=$(printf '%s\n' "$symbols" |
    grep -E -w 'initscr|newterm|doupdate|wrefresh|wgetch|wget_wch|keypad' || true)
if [ -n "$found" ]; then
    echo "curses functions imported:"
    printf '%s\n' "$found"
    exit 1
fi
echo "no curses drawing or input function imported"
