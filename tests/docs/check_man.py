#!/usr/bin/env python3
# SPDX-License-Identifier: AGPL-3.0-or-later
"""Checks that the manual page made at build time names every option and
exit status of vantrel-cli --help, and that it is well-formed roff (man can
format it without warnings, where man is installed). With --page, checks a
page written by hand (the window's) for its sections and its roff alone.

Usage: check_man.py CLI MANPAGE
       check_man.py --page MANPAGE
"""
import re
import shutil
import subprocess
import sys


def cli_missing(cli, roff):
    help_text = subprocess.run([cli, "--help"], stdout=subprocess.PIPE, check=True).stdout.decode()
    text = roff.replace("\\-", "-")
    missing = [o for o in sorted(set(re.findall(r"^  (--[a-z-]+)", help_text, re.M))) if ".B " + o not in text]
    missing += ["exit status " + s for s in re.findall(r"^  ([0-9])  ", help_text, re.M) if ".B " + s + "\n" not in text]
    needed = (".TH VANTREL\\-CLI 1", ".SH NAME", ".SH SYNOPSIS", ".SH OPTIONS", ".SH EXIT STATUS")
    return missing + [n for n in needed if n not in roff]


def main():
    by_hand = sys.argv[1] == "--page"
    page = sys.argv[2]
    with open(page, encoding="utf-8") as f:
        roff = f.read()
    if by_hand:
        needed = (".TH VANTREL 1", ".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH SEE ALSO", ".BR vantrel\\-cli (1)")
        missing = [n for n in needed if n not in roff]
    else:
        missing = cli_missing(sys.argv[1], roff)
    if shutil.which("groff"):
        run = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", page], stderr=subprocess.PIPE)
        if run.returncode != 0 or run.stderr:
            missing.append("groff: " + run.stderr.decode().strip())
    for m in missing:
        print("not in the manual page: " + m)
    print(f"{0 if missing else 1} passed, {1 if missing else 0} failed")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
