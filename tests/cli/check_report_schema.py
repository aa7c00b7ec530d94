#!/usr/bin/env python3
# Checks a JSON document against a JSON Schema (Draft 2020-12) with the
# jsonschema package: one line per problem, "<JSON pointer>: <message>",
# and exit status 1; nothing and status 0 when the document fits.
# Usage: check_report_schema.py SCHEMA DOCUMENT
# SPDX-License-Identifier: AGPL-3.0-or-later
import json
import sys

from jsonschema import Draft202012Validator


def pointer(path):
    return "/" + "/".join(str(p).replace("~", "~0").replace("/", "~1") for p in path)


def main(argv):
    if len(argv) != 3:
        print("usage: check_report_schema.py SCHEMA DOCUMENT", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    with open(argv[2], encoding="utf-8") as f:
        document = json.load(f)
    # A schema that is itself broken would accept anything: refuse it first.
    Draft202012Validator.check_schema(schema)
    errors = sorted(Draft202012Validator(schema).iter_errors(document), key=lambda e: list(e.absolute_path))
    for e in errors:
        print(f"{pointer(e.absolute_path)}: {e.message}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
