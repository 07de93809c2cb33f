"""The title screen, the main menu and the farewell in a real terminal (tmux, 80 x 25).

argv[1]: the plectra binary; argv[2]: the source tree.

1. The title screen's box rows 1 to 5 with their colours; a key leads to the menu.
2. "one" and Enter give the cyan complaint on row 1 and the menu again from row 3; Left arrow
   at the menu's line input erases the last typed character; "3" and Enter give the farewell
   line alone on row 1 in cyan, the program ends with status 0 and the terminal modes are the
   ones the shell had before.
3. F1 at the title screen leads to the menu without reaching its line input; Up arrow in the
   line input appends a character 0, so "3" and Up is not the answer "3"; Backspace erases one
   character and Esc the whole entry.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, Session, checks, is_title, main  # noqa: E402

GREY, GREEN, CYAN, RED = 7, 2, 3, 4
COMPLAINT = "I asked you to press 1, 2 or 3. Too difficult for you ?"
MENU_CHOICES = ["- 1 *------> New", "- 2 *------> Load", "- 3 *------> Quit"]


def menu_at(top):
    """A predicate: the menu is shown with its title line on row `top`."""
    return lambda screen: screen.text(top + 6) == "your choice :"


def check_title(screen):
    """Checks the title screen's box and its colours."""
    dump = screen.dump()
    checks.equal(screen.text(1), "\u2554" + "\u2550" * 76 + "\u2557", "title row 1: top of box",
                 dump)
    checks.equal(screen.text(3), "\u2551" + " " * 76 + "\u2551", "title row 3: box sides", dump)
    checks.equal(screen.text(5), "\u255a" + "\u2550" * 76 + "\u255d",
                 "title row 5: bottom of box", dump)

    # Row 2: the frame and 15 blanks, " *----------->" green, the 21-column red banner ending
    # in " presents : ", "<-----------*" green, 13 blanks and the frame.
    checks.equal(screen.raw_text(2, 1, 16), "\u2551" + " " * 15, "title row 2: frame, blanks")
    checks.equal(screen.raw_text(2, 17, 30), " *----------->", "title row 2: left arrow")
    banner = screen.raw_text(2, 31, 51)
    checks.check(banner.endswith(" presents : ") and banner.strip() != "presents :",
                 "title row 2: 21-column banner ending in ' presents : '", repr(banner))
    checks.equal(screen.raw_text(2, 52, 64), "<-----------*", "title row 2: right arrow")
    checks.equal(screen.raw_text(2, 65, 80), " " * 13 + "\u2551  ",
                 "title row 2: 13 blanks and the frame at column 78")
    checks.equal(screen.foregrounds(2, 17, 30), {GREEN}, "title row 2: left arrow green")
    checks.equal(screen.foregrounds(2, 31, 51), {RED}, "title row 2: banner red")
    checks.equal(screen.foregrounds(2, 52, 64), {GREEN}, "title row 2: right arrow green")

    # Row 4: " *---------------<" cyan, "♫  PLECTRA  ♫" red, ">---------------*" cyan.
    checks.equal(screen.raw_text(4, 1, 16), "\u2551" + " " * 15, "title row 4: frame, blanks")
    checks.equal(screen.raw_text(4, 17, 34), " *---------------<", "title row 4: left arrow")
    checks.equal(screen.raw_text(4, 35, 47), "\u266b  PLECTRA  \u266b", "title row 4: name")
    checks.equal(screen.raw_text(4, 48, 64), ">---------------*", "title row 4: right arrow")
    checks.equal(screen.raw_text(4, 65, 80), " " * 13 + "\u2551  ",
                 "title row 4: 13 blanks and the frame at column 78")
    checks.equal(screen.foregrounds(4, 17, 34), {CYAN}, "title row 4: left arrow cyan")
    checks.equal(screen.foregrounds(4, 35, 47), {RED}, "title row 4: name red")
    checks.equal(screen.foregrounds(4, 48, 64), {CYAN}, "title row 4: right arrow cyan")

    for row in range(1, 6):
        frame = screen.foregrounds(row, 1, 1) | screen.foregrounds(row, 78, 78)
        checks.equal(frame, {GREY}, "title row %d: frame light grey" % row)
        checks.equal(screen.backgrounds(row), {0}, "title row %d: black background" % row)


def check_menu(screen, top, what):
    """Checks the menu drawn from row top."""
    dump = screen.dump()
    checks.check(screen.text(top).startswith("Plectra"), what + ": title line on row %d" % top,
                 dump)
    checks.equal(screen.text(top + 1), "", what + ": empty row below the title")
    for offset, choice in enumerate(MENU_CHOICES):
        checks.equal(screen.text(top + 2 + offset), choice,
                     what + ": choice on row %d" % (top + 2 + offset), dump)
    checks.equal(screen.text(top + 5), "", what + ": empty row above the question")
    checks.equal(screen.text(top + 6), "your choice :", what + ": question")
    checks.equal(screen.text(top + 7), "?", what + ": line input prompt")
    checks.equal(screen.cursor, (top + 7, 3), what + ": cursor after the prompt")
    for row in range(top, top + 8):
        checks.check(screen.foregrounds(row) <= {GREY}, what + ": row %d light grey" % row)


def check_farewell_and_end(session, what):
    """Checks the farewell line alone on the screen, exit status 0 and the terminal modes."""
    status = session.wait_exit()
    screen = session.wait_stable()
    dump = screen.dump()
    farewell = screen.text(1)
    checks.check("plectra" in farewell.lower(), what + ": farewell line on row 1", dump)
    checks.equal(screen.foregrounds(1), {CYAN}, what + ": farewell in cyan", dump)
    checks.equal([row for row in range(2, 26) if screen.text(row)], [],
                 what + ": nothing but the farewell line on the screen", dump)
    checks.equal(status, 0, what + ": exit status")
    checks.equal(session.stty_after(), session.stty_before(),
                 what + ": terminal modes as before")


def wrong_answer_then_quit(binary, work_dir):
    """A wrong answer, the complaint and the menu again; Left arrow; then 3."""
    with Session(binary, work_dir, "menu") as session:
        title = session.wait_until(is_title, what="title screen")
        check_title(title)

        session.send_text(" ")
        menu = session.wait_until(menu_at(1), what="menu")
        check_menu(menu, 1, "first menu")
        checks.check(session.stty_before().count(":") > 10, "stty -g was recorded before start",
                     session.stty_before())
        checks.check(session.stty_now() != session.stty_before(),
                     "while the program runs, the terminal is in another mode")

        session.send_text("one")
        session.send_keys("Enter")
        screen = session.wait_until(menu_at(3), what="menu after a wrong answer")
        checks.equal(screen.text(1), COMPLAINT, "complaint on row 1", screen.dump())
        checks.equal(screen.foregrounds(1), {CYAN}, "complaint in cyan")
        checks.equal(screen.text(2), "", "row 2 empty below the complaint")
        check_menu(screen, 3, "menu after the complaint")

        session.send_text("34")
        session.wait_until(lambda s: s.text(10) == "? 34", what="typed 34")
        session.send_keys("Left")
        screen = session.wait_until(lambda s: s.text(10) == "? 3", what="4 erased by Left")
        checks.equal(screen.cursor, (10, 4), "Left arrow: the cursor is back on the erased cell")

        session.send_keys("Enter")
        check_farewell_and_end(session, "choice 3")


def function_key_at_title(binary, work_dir):
    """F1 at the title screen; Up, Backspace and Esc in the menu's line input."""
    with Session(binary, work_dir, "f1") as session:
        session.wait_until(is_title, what="title screen")
        session.send_keys("F1")
        menu = session.wait_until(menu_at(1), what="menu after F1")
        check_menu(menu, 1, "menu after F1 (the key did not reach the line input)")

        session.send_text("3")
        session.send_keys("Up")
        screen = session.wait_until(lambda s: s.cursor == (8, 5), what="3 and Up typed")
        checks.equal(screen.text(8), "? 3", "Up arrow appends a character 0, shown blank")
        session.send_keys("Enter")
        screen = session.wait_until(menu_at(3), what="complaint after 3 and Up")
        checks.equal(screen.text(1), COMPLAINT, "3 and Up is not the answer 3")

        session.send_text("xyz")
        session.wait_until(lambda s: s.text(10) == "? xyz", what="typed xyz")
        session.send_keys("BSpace")
        screen = session.wait_until(lambda s: s.text(10) == "? xy", what="z erased by Backspace")
        checks.equal(screen.cursor, (10, 5), "Backspace: the cursor is back on the erased cell")
        session.send_keys("Escape")
        screen = session.wait_until(lambda s: s.text(10) == "?", what="entry erased by Esc")
        checks.equal(screen.cursor, (10, 3), "Esc erases the whole entry")

        session.send_text("3")
        session.send_keys("Enter")
        check_farewell_and_end(session, "choice 3 after F1")


class StartupTest(EndToEndTest):
    """The title screen, the menu's answers and the farewell."""

    def test_a_wrong_answer_then_quit(self):
        wrong_answer_then_quit(self.binary, self.work_dir)

    def test_a_function_key_at_the_title(self):
        function_key_at_title(self.binary, self.work_dir)


if __name__ == "__main__":
    main()
