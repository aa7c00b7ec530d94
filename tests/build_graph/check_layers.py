#!/usr/bin/env python3
"""Checks the include lines of the product code against the library graph
that docs/ARCHITECTURE.md documents: a file may include headers of its own
library and of the libraries listed as "may use" for it, never of another.
That keeps the build graph free of cycles and shortcuts, and the document
true.

Usage: check_layers.py ROOT
       check_layers.py --self-test   (the check on a small made-up tree)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ROW = re.compile(r"^\|\s*`vantrel_(\w+)`\s*\|([^|]*)\|([^|]*)\|\s*$")


def read_graph(root):
    """{library: (folders, may use)} from the table in docs/ARCHITECTURE.md."""
    graph = {}
    with open(os.path.join(root, "docs", "ARCHITECTURE.md"), encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line.strip())
            if not m:
                continue
            folders = [x.strip("/") for x in re.findall(r"`([^`]+)`", m.group(2))]
            uses = [u.strip() for u in m.group(3).split(",") if u.strip() not in ("", "-")]
            graph[m.group(1)] = (folders, uses)
    return graph


def library_of(path, graph):
    """The library whose folder holds path (relative to the root), or None."""
    folder = os.path.dirname(path)
    for name, (folders, _) in graph.items():
        if folder in folders:
            return name
    return None


def self_test():
    """A tree whose table lets optimize and pdf use base only: an optimize
    file including a pdf header must be caught, one including base not."""
    import tempfile
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w") as f:
            f.write("| library | folders | may use |\n|---|---|---|\n"
                    "| `vantrel_base` | `core/` | - |\n| `vantrel_pdf` | `pdf/` | base |\n"
                    "| `vantrel_optimize` | `optimize/` | base |\n")
        files = {"core/a.h": "", "pdf/b.h": '#include "core/a.h"\n',
                 "optimize/c.cpp": '#include "core/a.h"\n#include "pdf/b.h"\n'}
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        if main(["check", root]) != 1:
            print("self test: an include outside the graph was not caught")
            return 1
        os.remove(os.path.join(root, "optimize", "c.cpp"))
        if main(["check", root]) != 0:
            print("self test: includes inside the graph were refused")
            return 1
    print("self test passed")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    root = argv[1]
    graph = read_graph(root)
    if not graph:
        print("no library table in docs/ARCHITECTURE.md")
        return 1
    for name, (_, uses) in graph.items():
        for u in uses:
            if u not in graph:
                print(f"vantrel_{name} may use vantrel_{u}, which the table does not list")
                return 1
    problems = []
    checked = 0
    for name, (folders, uses) in graph.items():
        for folder in folders:
            here_dir = os.path.join(root, folder)
            if not os.path.isdir(here_dir):
                problems.append(f"vantrel_{name}: no folder {folder}/")
                continue
            for entry in sorted(os.listdir(here_dir)):
                if not entry.endswith((".cpp", ".h")):
                    continue
                path = folder + "/" + entry
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                checked += 1
                for inc in INCLUDE.findall(text):
                    there = library_of(inc, graph)
                    if there is not None and there != name and there not in uses:
                        problems.append(f"{path} (vantrel_{name}) includes {inc} (vantrel_{there})")
    if checked == 0:
        print("no sources found under " + root)
        return 1
    for p in problems:
        print("include outside the graph: " + p)
    print(f"{checked} files checked, {len(problems)} includes outside the graph")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
