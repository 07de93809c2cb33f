"""Names that are no regular file, in a real terminal (tmux, 80 x 25): nothing blocks, nothing
reads without end, and a link to a regular file is written through.

argv[1]: the plectra binary; argv[2]: the source tree.

A FIFO and a symbolic link to /dev/zero, each in turn standing as SONG.TUN and as plectra.hlp in
the working directory: L (the menu's 2 and "song"), S ("song", after two notes) and H each end
within a second of the Enter (or the key) with the fatal error report of error 75, the terminal
modes as before, and, where notes were entered, the tune in RESCUE.TUN. Nothing is written to
the FIFO or through the link. A symbolic link SONG.TUN to a tune file in another directory: S
"song" replaces that file with the tune and leaves the link a link, and L "song" reads it back.
A FIFO named RESCUE.TUN and a link to /dev/zero named RESCUE1.TUN: the rescue after Ctrl-C passes
them over at once and goes to RESCUE2.TUN.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (EndToEndTest, Session, answer, checks, editor_shown, main,  # noqa: E402
                     open_new_tune, put_note, to_menu)
REPORT = "Error 75 at pgm-ctr: "


def visible(screen, text):
    return any(text in screen.text(row) for row in range(1, 26))


def enter_notes(session):
    open_new_tune(session)
    put_note(session, "f", "3")
    put_note(session, "a", "5")
    screen = session.wait_until(lambda s: editor_shown(s) and "++a" in s.text(14),
                                what="editor with two notes")
    return [screen.text(row) for row in range(3, 9)] + [screen.text(14)]


def timed_end(session, name, started):
    """Checks that the program ended within a second of `started` with error 75."""
    status = session.wait_exit(timeout=5)
    elapsed = time.monotonic() - started
    checks.equal(status, 1, name + ": exit status")
    checks.check(elapsed < 1.0, name + ": ended within a second (%.2f s)" % elapsed)
    screen = session.wait_stable()
    checks.check(visible(screen, REPORT), name + ": the report of error 75", screen.dump())
    checks.equal(session.stty_after(), session.stty_before(), name + ": terminal modes")


def load_from_menu(session):
    to_menu(session)
    answer(session, "2")
    session.wait_until(lambda s: "filename :? " in s.text(11), what="load question")
    session.send_text("song")
    started = time.monotonic()
    session.send_keys("Enter")
    return started


def save_after_notes(session):
    enter_notes(session)
    session.send_text("s")
    session.wait_until(lambda s: "filename :? " in s.text(11), what="save question")
    session.send_text("song")
    started = time.monotonic()
    session.send_keys("Enter")
    return started


def help_after_notes(session):
    enter_notes(session)
    started = time.monotonic()
    session.send_text("h")
    return started


def make_fifo(path):
    os.mkfifo(path)


def make_zero_link(path):
    os.symlink("/dev/zero", path)


def still_what_it_was(path, kind):
    if kind == "FIFO":
        import stat
        return stat.S_ISFIFO(os.lstat(path).st_mode)
    return os.path.islink(path) and os.readlink(path) == "/dev/zero"


def special_cases(binary, work_dir):
    kinds = [("FIFO", make_fifo), ("link to /dev/zero", make_zero_link)]
    steps = [("L of SONG.TUN", "SONG.TUN", load_from_menu, False),
             ("S over SONG.TUN", "SONG.TUN", save_after_notes, True),
             ("H with plectra.hlp", "plectra.hlp", help_after_notes, True)]
    for kind, make in kinds:
        for step_name, file_name, step, rescued in steps:
            name = "%s as %s: %s" % (kind, file_name, step_name)
            path = os.path.join(work_dir, file_name)
            make(path)
            with Session(binary, work_dir, "special") as session:
                timed_end(session, name, step(session))
            checks.check(still_what_it_was(path, kind), name + ": the name is left as it was")
            rescue = os.path.join(work_dir, "RESCUE.TUN")
            checks.equal(os.path.isfile(rescue), rescued,
                         name + (": the tune in RESCUE.TUN" if rescued else ": no rescue"))
            for leftover in os.listdir(work_dir):
                os.remove(os.path.join(work_dir, leftover))


def link_saved_through(binary, work_dir):
    elsewhere = os.path.join(work_dir, "elsewhere")
    os.mkdir(elsewhere)
    target = os.path.join(elsewhere, "real.tun")
    with open(target, "wb") as f:
        f.write(b" 1 \r\n\r\n 0 \r\n 0 \r\n" + b" 0 \r\n\r\n" * 6 + b" 6 \r\n")
    link = os.path.join(work_dir, "SONG.TUN")
    os.symlink("elsewhere/real.tun", link)
    with Session(binary, work_dir, "link") as session:
        rows = enter_notes(session)
        session.send_text("s")
        session.wait_until(lambda s: "filename :? " in s.text(11), what="save question")
        answer(session, "song")
        session.wait_until(editor_shown, what="editor after the save")
        session.send_text("q")
        session.wait_until(lambda s: "? " in s.text(11), what="sure question")
        answer(session, "y")
        checks.equal(session.wait_exit(), 0, "link: Quit after the save")
    checks.check(os.path.islink(link) and os.readlink(link) == "elsewhere/real.tun",
                 "link: SONG.TUN is still the same link")
    with open(target, "rb") as f:
        data = f.read()
    checks.check(data.startswith(b" 3 \r\ng++a\r\n"), "link: the tune is in the linked file",
                 repr(data[:40]))
    checks.equal(sorted(os.listdir(work_dir)), ["SONG.TUN", "elsewhere"],
                 "link: no other file made")
    checks.equal(os.listdir(elsewhere), ["real.tun"], "link: nothing else beside the target")
    with Session(binary, work_dir, "link-load") as session:
        load_from_menu(session)
        screen = session.wait_until(editor_shown, what="editor after the load")
        checks.equal([screen.text(row) for row in range(3, 9)] + [screen.text(14)], rows,
                     "link: the tune loads back through the link")


def rescue_names_taken(binary, work_dir):
    """A FIFO named RESCUE.TUN and a link to /dev/zero named RESCUE1.TUN are passed over: the
    rescue goes to RESCUE2.TUN at once, and both names stay what they were."""
    fifo = os.path.join(work_dir, "RESCUE.TUN")
    zero = os.path.join(work_dir, "RESCUE1.TUN")
    make_fifo(fifo)
    make_zero_link(zero)
    with Session(binary, work_dir, "rescue-taken") as session:
        enter_notes(session)
        started = time.monotonic()
        session.send_keys("C-c")
        status = session.wait_exit(timeout=5)
        elapsed = time.monotonic() - started
        checks.equal(status, 130, "rescue names taken: exit status")
        checks.check(elapsed < 1.0, "rescue names taken: ended within a second (%.2f s)" % elapsed)
        screen = session.wait_stable()
        checks.check(visible(screen, "kept in RESCUE2.TUN"), "rescue names taken: the notice",
                     screen.dump())
    checks.check(still_what_it_was(fifo, "FIFO"), "rescue names taken: the FIFO is left")
    checks.check(still_what_it_was(zero, "link"), "rescue names taken: the link is left")
    checks.check(os.path.isfile(os.path.join(work_dir, "RESCUE2.TUN")),
                 "rescue names taken: RESCUE2.TUN written")


class SpecialFilesTest(EndToEndTest):
    """Names that are no regular file, rescue names already taken, and a symbolic link saved
    through."""

    def test_fifos_devices_and_links_are_handled(self):
        special_cases(self.binary, self.work_dir)

    def test_rescue_names_taken_are_passed_over(self):
        rescue_names_taken(self.binary, self.work_dir)

    def test_a_link_is_saved_through(self):
        link_saved_through(self.binary, self.work_dir)


if __name__ == "__main__":
    main()
