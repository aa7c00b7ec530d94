#!/usr/bin/env python3
# SPDX-License-Identifier: AGPL-3.0-or-later
"""Checks that the manual page made at build time names every option and
exit status of vantrel-cli --help, and that it is well-formed roff (man can
format it without warnings, where man is installed).

Usage: check_man.py CLI MANPAGE
"""
import re
import shutil
import subprocess
import sys


def main():
    cli, page = sys.argv[1], sys.argv[2]
    help_text = subprocess.run([cli, "--help"], stdout=subprocess.PIPE, check=True).stdout.decode()
    with open(page, encoding="utf-8") as f:
        roff = f.read()
    text = roff.replace("\\-", "-")
    missing = [o for o in sorted(set(re.findall(r"^  (--[a-z-]+)", help_text, re.M))) if ".B " + o not in text]
    missing += ["exit status " + s for s in re.findall(r"^  ([0-9])  ", help_text, re.M) if ".B " + s + "\n" not in text]
    for needed in (".TH VANTREL\\-CLI 1", ".SH NAME", ".SH SYNOPSIS", ".SH OPTIONS", ".SH EXIT STATUS"):
        if needed not in roff:
            missing.append(needed)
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
