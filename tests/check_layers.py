#!/usr/bin/env python3
"""Fails when an #include goes against the layers of the program.

Every folder of src/ is one layer, and the build says what each may use: CMake writes, for
each folder, the folders its library links (layers.txt in the build tree, one
"folder: linked folders" line each). A C++ file may include headers of its own folder and of
the folders its folder links, directly or through them; nothing above. On top of that:

- the links themselves hold no circle (a folder linking one that links it back is an upward
  link, whichever of the two is the wrong one);
- outside src/platform/ a file includes only the C++ standard library (in tests also
  GoogleTest): curses, POSIX, ALSA, libsndfile and every other system header belong to the
  platform adapters;
- inside one folder, no two files include each other, directly or round a circle, so each
  pair of files has one direction;
- tests/<layer>/ may include what its layer may, and the test doubles (src/testing/).

Files in a folder's subfolders (src/app/zzt/...) belong to the folder. A folder of src/ that
the build does not list is reported, so a new library has to state its links.

    check_layers.py <source dir> <layers.txt>
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)

# The headers of the C++ standard library (C++20), with the C headers in their <cname> form.
STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
cwctype deque exception execution filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
version
""".split())

# Libraries that the tests may use besides the standard library.
TEST_LIBRARY_PREFIXES = ("gtest/", "gmock/")

PLATFORM = "platform"
TESTING = "testing"


def read_layers(path):
    """The folders the build lists, each with the folders its library links directly."""
    links = {}
    with open(path, encoding="utf-8") as layers:
        for line in layers:
            if ":" not in line:
                continue
            folder, linked = line.split(":", 1)
            links.setdefault(folder.strip(), set()).update(linked.split())
    return links


def reachable(links, folder):
    """Every folder that the folder's library links, directly or through other folders."""
    seen, todo = set(), list(links.get(folder, ()))
    while todo:
        current = todo.pop()
        if current not in seen:
            seen.add(current)
            todo.extend(links.get(current, ()))
    return seen


def circles_in(graph):
    """The circles of a directed graph, each as the list of its nodes (Tarjan's components)."""
    index, low, stack, on_stack, circles = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        """Numbers the node and what it reaches, and pops each finished component."""
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in graph.get(node, ()):
            if target not in graph:
                continue
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1 or node in graph.get(node, ()):
                circles.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return circles


def cpp_files(root, top):
    """The .cpp and .h files below root/top, as paths relative to root, sorted."""
    found = []
    for directory, _, names in os.walk(os.path.join(root, top)):
        for name in names:
            if name.endswith((".cpp", ".h")):
                found.append(os.path.relpath(os.path.join(directory, name), root))
    return sorted(found)


def includes_of(root, path):
    """The (kind, header) pairs of a file's #include lines; kind is '<' or '"'."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        return INCLUDE.findall(source.read())


def check_header_kind(path, kind, header, may_use_system, in_tests):
    """A fault for a system header outside platform, or None."""
    if kind != "<" or may_use_system or header in STANDARD_HEADERS:
        return None
    if in_tests and header.startswith(TEST_LIBRARY_PREFIXES):
        return None
    return "%s: includes <%s>; only src/platform/ includes system headers" % (path, header)


def check(root, links):
    """Every fault of the tree, as lines of text."""
    faults = []
    for first, second in [c[:2] for c in circles_in(links)]:
        faults.append("the links of %s and %s go round a circle: one of them links upward"
                      % (first, second))

    folders = sorted(name for name in os.listdir(os.path.join(root, "src"))
                     if os.path.isdir(os.path.join(root, "src", name)))
    for folder in folders:
        if folder not in links:
            faults.append("src/%s/ is no layer the build lists; give it a library and its links"
                          % folder)

    # Within one folder: which files of the folder each file's module (its .h and .cpp) uses.
    modules = {}
    for top in ("src", "tests"):
        for path in cpp_files(root, top):
            parts = path.split(os.sep)
            if len(parts) < 3:
                continue
            folder, in_tests = parts[1], top == "tests"
            if folder not in links:
                continue
            allowed = {folder} | reachable(links, folder) | ({TESTING} if in_tests else set())
            module = os.path.splitext(path)[0]
            for kind, header in includes_of(root, path):
                fault = check_header_kind(path, kind, header, folder == PLATFORM, in_tests)
                if fault:
                    faults.append(fault)
                if kind != '"' or "/" not in header:
                    continue
                target = header.split("/")[0]
                if target not in links:
                    continue
                if target not in allowed:
                    faults.append("%s: includes \"%s\"; %s may use only %s"
                                  % (path, header, folder, ", ".join(sorted(allowed))))
                if not in_tests and target == folder:
                    used = os.path.join("src", os.path.splitext(header)[0])
                    if used != module:
                        modules.setdefault(module, set()).add(used)
    for circle in circles_in(modules):
        faults.append("%s include each other: one direction only" % " and ".join(circle))
    return faults


def main():
    """Runs the check on the tree named on the command line; exit status 1 on a fault."""
    if len(sys.argv) != 3:
        print("usage: check_layers.py <source dir> <layers.txt>", file=sys.stderr)
        return 2
    root, layers = sys.argv[1], sys.argv[2]
    links = read_layers(layers)
    if not links:
        print("%s lists no layers" % layers)
        return 1
    faults = check(root, links)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("layers: %d folders, every include points downward" % len(links))
    return 0


if __name__ == "__main__":
    sys.exit(main())
