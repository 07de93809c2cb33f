"""The README's section on guitar tab shows what plectra-zzt really does: its tab, saved as
riff.txt, run through each command of the section with the real binary, gives exactly the
output the section shows.

argv[1]: the plectra binary (plectra-zzt is beside it); argv[2]: the source tree.
"""

import os
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EndToEndTest, checks, main  # noqa: E402

SECTION = "## Guitar tab in and out"


def code_blocks(text):
    """The fenced code blocks of the text, in order."""
    blocks, current = [], None
    for line in text.splitlines():
        if line.startswith("```"):
            if current is None:
                current = []
            else:
                blocks.append(current)
                current = None
        elif current is not None:
            current.append(line)
    return blocks


class ReadmeTabTest(EndToEndTest):
    """The README's section on guitar tab, run command by command."""

    def test_every_command_gives_what_the_readme_shows(self):
        binary = self.zzt_binary()
        tab, session = code_blocks(self.readme_section(SECTION))[:2]
        commands = 0
        work = self.work_dir
        with open(os.path.join(work, "riff.txt"), "w", encoding="ascii") as f:
            f.write("\n".join(tab) + "\n")
        index = 0
        while index < len(session):
            command = session[index]
            assert command.startswith("$ "), command
            expected = []
            index += 1
            while index < len(session) and not session[index].startswith("$ "):
                expected.append(session[index])
                index += 1
            args = shlex.split(command[2:])
            assert args[0] == "plectra-zzt", command
            run = subprocess.run([binary] + args[1:], cwd=work, capture_output=True, timeout=60)
            shown = run.stdout.decode().replace("\r\n", "\n").splitlines()
            commands += 1
            checks.check(run.returncode == 0 and shown == expected,
                         "%s: exit 0 and the output the README shows" % command,
                         "exit %d\nshown in the README:\n%s\nreally:\n%s\n%s"
                         % (run.returncode, "\n".join(expected), "\n".join(shown),
                            run.stderr.decode()))
        checks.check(commands > 0, "the section holds commands")


if __name__ == "__main__":
    main()
