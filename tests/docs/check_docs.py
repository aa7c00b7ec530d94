#!/usr/bin/env python3
# SPDX-License-Identifier: AGPL-3.0-or-later
"""Runs every command shown in the user guide and compares what it prints.

In the Markdown files given, a line inside a fenced block that starts with
"$ " is a command. The lines after it, up to the next command or the end of
the block, are what it prints (standard output and standard error together):
- a line "..." stands for any number of lines, so the shown lines may be an
  excerpt; without it the whole output must match;
- a last line "[exit status N]" gives the exit status (0 when there is none);
- times ("3.1ms", "( 0.2 ms )") are masked on both sides, and blanks at line
  ends are ignored.

The commands of one file run in order, with bash, in a fresh folder that
holds a copy of the examples folder, with the folder of vantrel-cli first on
PATH. A command's output is never written into the source tree.

Usage: check_docs.py --cli PATH --examples DIR DOC.md...
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

TIME = re.compile(r" *\d+\.\d+ ?ms\b")
STATUS = re.compile(r"^\[exit status (\d+)\]$")


def mask(line):
    return TIME.sub(" #ms", line).rstrip()


def commands(path):
    """(line number, command, expected lines) for each command of a file."""
    found = []
    in_block = False
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.lstrip().startswith("```"):
                in_block = not in_block
                current = None
                continue
            if not in_block:
                continue
            if line.startswith("$ "):
                current = (number, line[2:], [])
                found.append(current)
            elif current is not None:
                current[2].append(line)
    return found


def split_expected(lines):
    status = 0
    while lines and not lines[-1].strip():
        lines = lines[:-1]
    if lines and STATUS.match(lines[-1]):
        status = int(STATUS.match(lines[-1]).group(1))
        lines = lines[:-1]
    return [mask(l) for l in lines], status


def matches(expected, actual):
    """True when expected (with "..." gaps) matches the actual lines."""
    chunks = [[]]
    for line in expected:
        if line == "...":
            chunks.append([])
        else:
            chunks[-1].append(line)
    gaps = len(chunks) > 1
    if not gaps:
        return expected == actual
    pos = 0
    for i, chunk in enumerate(chunks):
        if not chunk:
            continue
        if i == 0:  # no gap before the first chunk: it starts the output
            if actual[:len(chunk)] != chunk:
                return False
            pos = len(chunk)
            continue
        last = i == len(chunks) - 1
        starts = range(pos, len(actual) - len(chunk) + 1)
        if last:  # no gap after the last chunk: it ends the output
            starts = [len(actual) - len(chunk)] if len(actual) - len(chunk) >= pos else []
        for s in starts:
            if actual[s:s + len(chunk)] == chunk:
                pos = s + len(chunk)
                break
        else:
            return False
    return True


def check_file(doc, cli, examples):
    failures = 0
    cmds = commands(doc)
    if not cmds:
        return 0, 0
    env = dict(os.environ)
    env["PATH"] = os.path.dirname(os.path.abspath(cli)) + os.pathsep + env.get("PATH", "")
    env["LC_ALL"] = "C.UTF-8"
    with tempfile.TemporaryDirectory(prefix="vantrel-docs-") as work:
        shutil.copytree(examples, os.path.join(work, "examples"))
        for number, command, shown in cmds:
            expected, status = split_expected(shown)
            run = subprocess.run(["bash", "-c", command], cwd=work, env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, timeout=120)
            actual = [mask(l) for l in run.stdout.decode("utf-8", "replace").splitlines()]
            while actual and not actual[-1]:
                actual.pop()
            ok = run.returncode == status and matches(expected, actual)
            if not ok:
                failures += 1
                print(f"{doc}:{number}: $ {command}")
                print(f"  exit status {run.returncode}, shown {status}")
                print("  printed:")
                for line in actual:
                    print("    " + line)
                print("  shown:")
                for line in expected:
                    print("    " + line)
    return len(cmds), failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("docs", nargs="+")
    args = parser.parse_args()
    total = failed = 0
    for doc in args.docs:
        n, f = check_file(doc, args.cli, args.examples)
        total += n
        failed += f
    print(f"{total - failed} passed, {failed} failed")
    if total == 0:
        print("no command found in the documents")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
