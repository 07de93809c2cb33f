"""A full file system, in a real terminal (tmux, 80 x 25): a save and an append that do not fit
end with error 61 and leave the old file byte for byte.

argv[1]: the plectra binary; argv[2]: the source tree.

The test mounts a small tmpfs of its own (so it runs only as root, and is skipped, 77,
elsewhere or where mounting is not allowed), works in it and fills it up with filler files.
- S over an existing SONG.TUN, on the full file system: the report of error 61, SONG.TUN byte for
  byte as before, no other file left; the notes go to the rescue file in $XDG_STATE_HOME/plectra,
  since the full directory cannot take it.
- V under a name, then V again under the same name with "Add to old file" answered y, with room
  for the first file but not for the second: error 61, the tab file as the first V wrote it.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (EndToEndTest, Session, answer, checks, editor_shown, main,  # noqa: E402
                     open_new_tune, put_note, to_menu)
PAGE = 4096
OLD_TUNE = b" 2 \r\n++g\r\n 2 \r\n 2 \r\n 3 \r\n3\r\n" + b" 0 \r\n\xc4\r\n" * 5 + \
    b" 0 \r\n\r\n" * 6 + b" 1 \r\n"
REPORT = "Error 61 at pgm-ctr: 3140"


def fill(directory):
    """Fills the file system with page-sized filler files; gives their paths."""
    fillers = []
    while True:
        path = os.path.join(directory, "filler%05d" % len(fillers))
        try:
            with open(path, "wb") as f:
                f.write(b"\0" * PAGE)
        except OSError:
            if os.path.exists(path):
                os.remove(path)
            return fillers
        fillers.append(path)


def visible(screen, text):
    return text in "".join(screen.raw_text(row) for row in range(1, 26))


def question(session, key):
    session.send_text(key)
    session.wait_until(lambda s: "? " in s.text(11), what="question after " + key)


def save_on_full_disk(binary, disk, state):
    song = os.path.join(disk, "SONG.TUN")
    with open(song, "wb") as f:
        f.write(OLD_TUNE)
    fillers = fill(disk)
    with Session(binary, disk, "full-save", environment={"XDG_STATE_HOME": state}) as session:
        to_menu(session)
        answer(session, "2")
        session.wait_until(lambda s: "filename :? " in s.text(11), what="load question")
        answer(session, "song")
        session.wait_until(editor_shown, what="editor after the load")
        put_note(session, "a", "5")
        session.wait_until(lambda s: editor_shown(s) and "++ga" in s.text(14), what="the note")
        question(session, "s")
        answer(session, "song")
        checks.equal(session.wait_exit(), 1, "save: exit status")
        screen = session.wait_stable()
        checks.check(visible(screen, REPORT), "save: the report of error 61", screen.dump())
        rescue = os.path.join(state, "plectra", "RESCUE.TUN")
        checks.check(visible(screen, "plectra: the tune is kept in " + rescue),
                     "save: the notice names the rescue file in the state directory",
                     screen.dump())
    with open(song, "rb") as f:
        checks.equal(f.read(), OLD_TUNE, "save: SONG.TUN byte for byte as before")
    left = sorted(set(os.listdir(disk)) - {os.path.basename(p) for p in fillers})
    checks.equal(left, ["SONG.TUN"], "save: no other file left on the full disk")
    checks.check(os.path.isfile(rescue), "save: the rescue file in the state directory")
    for path in fillers:
        os.remove(path)
    os.remove(song)


def append_on_full_disk(binary, disk, state):
    fillers = fill(disk)
    # Room for one page: the first export, but not the append beside it.
    os.remove(fillers.pop())
    tab = os.path.join(disk, "SONG.TAB")
    with Session(binary, disk, "full-append", environment={"XDG_STATE_HOME": state}) as session:
        open_new_tune(session)
        put_note(session, "f", "3")
        session.wait_until(lambda s: editor_shown(s) and s.text(14).endswith("g"),
                           what="the note")
        question(session, "v")
        answer(session, "song")
        session.wait_until(editor_shown, what="editor after the first export")
        with open(tab, "rb") as f:
            first = f.read()
        put_note(session, "a", "5")
        session.wait_until(lambda s: editor_shown(s) and "++a" in s.text(14), what="the note")
        question(session, "v")
        answer(session, "song")
        session.wait_until(lambda s: "Add to old file" in s.text(11), what="append question")
        answer(session, "y")
        checks.equal(session.wait_exit(), 1, "append: exit status")
        screen = session.wait_stable()
        checks.check(visible(screen, REPORT), "append: the report of error 61", screen.dump())
    with open(tab, "rb") as f:
        checks.equal(f.read(), first, "append: SONG.TAB as the first export wrote it")
    checks.check(first.endswith(b"*\r\n"), "append: the first export is whole")
    left = sorted(set(os.listdir(disk)) - {os.path.basename(p) for p in fillers})
    checks.equal(left, ["SONG.TAB"], "append: no other file left on the full disk")


class FullDiskTest(EndToEndTest):
    """Saving and exporting onto a small tmpfs that runs full."""

    def test_a_full_disk_keeps_the_old_files(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a tmpfs needs root")
        disk = os.path.join(self.work_dir, "disk")
        state = os.path.join(self.work_dir, "state")
        os.mkdir(disk)
        os.mkdir(state)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0755", "tmpfs",
                                  disk], capture_output=True, text=True)
        if mounted.returncode != 0:
            self.skipTest("no tmpfs could be mounted: " + mounted.stderr.strip())
        try:
            save_on_full_disk(self.binary, disk, state)
            append_on_full_disk(self.binary, disk, state)
        finally:
            subprocess.run(["umount", "-l", disk], check=False)


if __name__ == "__main__":
    main()
