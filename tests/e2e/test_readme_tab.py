"""The README's section on guitar tab shows what plectra-zzt really does: its tab, saved as
riff.txt, run through each command of the section with the real binary, gives exactly the
output the section shows.

argv[1]: the plectra binary (plectra-zzt is beside it); argv[2]: the source tree.
"""

import os
import shlex
import subprocess
import sys
import tempfile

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


def main():
    """Runs the section's commands and compares their output with the section's."""
    binary = os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])), "plectra-zzt")
    if not os.path.exists(binary):
        print("plectra-zzt not built beside", sys.argv[1])
        return 77
    with open(os.path.join(sys.argv[2], "README.md"), encoding="utf-8") as f:
        readme = f.read()
    start = readme.index(SECTION)
    end = readme.find("\n## ", start + len(SECTION))
    tab, session = code_blocks(readme[start:end])[:2]
    failures = 0
    commands = 0
    with tempfile.TemporaryDirectory() as work:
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
            if run.returncode != 0 or shown != expected:
                failures += 1
                print(f"{command}: exit {run.returncode}\nshown in the README:\n"
                      + "\n".join(expected) + "\nreally:\n" + "\n".join(shown)
                      + "\n" + run.stderr.decode())
    print(f"{commands} commands of the README run, {failures} differ")
    return 1 if failures or commands == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
