"""The README's section on putting the music into a ZZT object shows what plectra-zzt really
does: the code export it shows (`cat RIFF.TXT`) is written into a scratch directory, and every
other command of its sessions is run with the real binary, its output compared with the one the
section shows; the commands its text quotes run without a complaint, and the split lines that
step 4 quotes are what `split --length i` writes.

argv[1]: the plectra binary (plectra-zzt is beside it); argv[2]: the source tree.
"""

import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, checks, main  # noqa: E402

SECTION = "## Putting the music into a ZZT object"


def code_blocks(text):
    """The fenced code blocks of the text, in order, each as its lines without the indent of
    the list item it stands in."""
    blocks, current, indent = [], None, ""
    for line in text.splitlines():
        stripped = line.lstrip()
        if stripped.startswith("```"):
            if current is None:
                current, indent = [], line[:len(line) - len(stripped)]
            else:
                blocks.append(current)
                current = None
        elif current is not None:
            current.append(line[len(indent):] if line.startswith(indent) else line)
    return blocks


def sessions(blocks):
    """The (command, shown output) pairs of the blocks that are shell sessions."""
    pairs = []
    for block in blocks:
        if not block or not block[0].startswith("$ "):
            continue
        for line in block:
            if line.startswith("$ "):
                pairs.append((line[2:], []))
            else:
                pairs[-1][1].append(line)
    return pairs


class ReadmeMusicTest(EndToEndTest):
    """The README's section on putting the music into an object, run command by command."""

    def test_every_command_gives_what_the_readme_shows(self):
        binary = self.zzt_binary()
        section = self.readme_section(SECTION)
        work = self.work_dir
        commands = 0
        for command, shown in sessions(code_blocks(section)):
            args = shlex.split(command)
            if args[0] == "cat":
                path = os.path.join(work, args[1])
                if not os.path.exists(path):
                    # The file the section starts from, as a code export: CR LF lines.
                    with open(path, "wb") as f:
                        f.write("".join(line + "\r\n" for line in shown).encode("ascii"))
                    continue
                with open(path, "rb") as f:
                    written = f.read().decode("ascii")
                checks.check(written == "".join(line + "\r\n" for line in shown),
                             "%s: the file holds what the README shows (CR LF)" % command,
                             written)
                continue
            checks.equal(args[0], "plectra-zzt", "the section runs only plectra-zzt and cat")
            run = subprocess.run([binary] + args[1:], cwd=work, capture_output=True, timeout=60)
            really = run.stdout.decode().replace("\r\n", "\n").splitlines()
            commands += 1
            checks.check(run.returncode in (0, 1) and really == shown,
                         "%s: the output the README shows" % command,
                         "exit %d\nshown in the README:\n%s\nreally:\n%s\n%s"
                         % (run.returncode, "\n".join(shown), "\n".join(really),
                            run.stderr.decode()))
        checks.check(commands >= 3, "the section holds its commands (%d)" % commands)

        # The commands quoted in the text (step 3's ways into a world, step 4's --length) run
        # on the same file without a complaint.
        quoted_commands = re.findall(r"`(plectra-zzt [^`]*)`", section)
        checks.check(len(quoted_commands) >= 3, "the text quotes its commands")
        for command in quoted_commands:
            run = subprocess.run([binary] + shlex.split(command)[1:], cwd=work,
                                 capture_output=True, timeout=60)
            checks.check(run.returncode == 0 and run.stderr == b"",
                         "%s: exit 0, nothing on standard error" % command,
                         run.stderr.decode())
        if os.path.exists(os.path.join(work, "PLAY.TXT")):
            with open(os.path.join(work, "PLAY.TXT"), "rb") as f:
                checks.check(b"*" not in f.read(), "PLAY.TXT, for Alt+I: no * line")
        if os.path.exists(os.path.join(work, "RIFF.ZZM")):
            with open(os.path.join(work, "RIFF.ZZM"), "rb") as f:
                checks.check(f.read().startswith(b"; ZZT Music File v1.0\r\n"),
                             "RIFF.ZZM, for Alt+M: a ZZM music file")

        # Step 4 quotes the lines that --length i gives, in its text.
        quoted = re.search(r"`plectra-zzt split --length i RIFF\.TXT` gives `([^`]*)`\s+and\s+"
                           r"`([^`]*)`", section)
        checks.check(quoted is not None, "step 4 quotes the lines of split --length i")
        if quoted:
            run = subprocess.run([binary, "split", "--length", "i", "RIFF.TXT"], cwd=work,
                                 capture_output=True, timeout=60)
            checks.equal(run.stdout.decode().split("\r\n"),
                         [quoted.group(1), quoted.group(2), "*", ""],
                         "step 4: the lines split --length i writes")


if __name__ == "__main__":
    main()
