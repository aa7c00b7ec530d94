#!/usr/bin/env python3
"""Checks that the include lines of the product code follow the library
order of the build: a file may include headers of its own library and of
the libraries below it, never of one above it. That makes the build graph
free of cycles, and keeps it so.

Usage: check_layers.py ROOT CORE_TOP_FILE...
CORE_TOP_FILE: the files of core/ that belong to vantrel_core (the rest of
core/ is vantrel_base), as the build lists them.
"""
import os
import re
import sys

# Lowest first; the name of each library and the folders it is built of.
LAYERS = [
    ("vantrel_base", ["core"]),
    ("vantrel_pdf", ["pdf"]),
    ("vantrel_optimize", ["optimize"]),
    ("vantrel_route", ["route"]),
    ("vantrel_contour", ["contour"]),
    ("vantrel_qrconv", ["qr/converter"]),
    ("vantrel_output", ["output"]),
    ("vantrel_core", []),
    ("views", ["views"]),
    ("app", ["app"]),
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path, core_top):
    """Index of the library path (relative to the root) belongs to, or None."""
    if path in core_top:
        return next(i for i, (name, _) in enumerate(LAYERS) if name == "vantrel_core")
    best = None
    for i, (_, folders) in enumerate(LAYERS):
        for folder in folders:
            if path.startswith(folder + "/") and (best is None or len(folder) > best[1]):
                best = (i, len(folder))
    return best[0] if best else None


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    core_top = set(argv[2:])
    problems = []
    checked = 0
    for _, folders in LAYERS:
        for folder in folders:
            for dirpath, _, files in os.walk(os.path.join(root, folder)):
                for name in sorted(files):
                    if not name.endswith((".cpp", ".h")):
                        continue
                    path = os.path.relpath(os.path.join(dirpath, name), root)
                    here = layer_of(path, core_top)
                    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                        text = f.read()
                    checked += 1
                    for inc in INCLUDE.findall(text):
                        there = layer_of(inc, core_top)
                        if there is not None and here is not None and there > here:
                            problems.append(f"{path} ({LAYERS[here][0]}) includes {inc} ({LAYERS[there][0]})")
    if checked == 0:
        print("no sources found under " + root)
        return 1
    for p in problems:
        print("upward include: " + p)
    print(f"{checked} files checked, {len(problems)} upward includes")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
