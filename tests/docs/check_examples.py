#!/usr/bin/env python3
# SPDX-License-Identifier: AGPL-3.0-or-later
"""Checks that the bundled example pages are what their generators write
today, so that the guide's examples stay in step with the code.
(examples/guide/encrypted.pdf is made by qpdf with a random key and is not
compared.) When this fails, run scripts/make-examples and commit the result.

Usage: check_examples.py GENERATOR EXAMPLES_DIR [FILE_ARG_GENERATOR EXAMPLE_FILE]...
  GENERATOR writes every page into the folder given as its argument.
"""
import filecmp
import os
import subprocess
import sys
import tempfile


def main():
    generator, examples = sys.argv[1], sys.argv[2]
    pairs = list(zip(sys.argv[3::2], sys.argv[4::2]))
    stale = []
    with tempfile.TemporaryDirectory(prefix="vantrel-examples-") as work:
        subprocess.run([generator, work], check=True, stdout=subprocess.DEVNULL)
        for name in sorted(os.listdir(work)):
            if not filecmp.cmp(os.path.join(work, name), os.path.join(examples, name), shallow=False):
                stale.append(os.path.join(examples, name))
        for tool, example in pairs:
            out = os.path.join(work, os.path.basename(example))
            subprocess.run([tool, out], check=True, stdout=subprocess.DEVNULL)
            if not filecmp.cmp(out, example, shallow=False):
                stale.append(example)
    for s in stale:
        print("not what its generator writes today: " + s)
    print(f"{0 if stale else 1} passed, {1 if stale else 0} failed")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
