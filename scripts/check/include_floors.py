#!/usr/bin/env python3
"""Fails when a source of a lower layer includes a header of a layer above it: a contract
sits at the floor of its lowest user, so the lower layer never reaches up.

Usage: include_floors.py [source folder]   (the C++ files git tracks; tests/ and testing/
folders may drive the layers above them and are not read)
"""
import os
import re
import subprocess
import sys

# (folder of the includer, folder it must not include from, why)
FORBIDDEN = [
    ("client/", "rpa/", "the client is below the RPA packages"),
    ("client/win/", "client/web/", "the desktop packages do not depend on the web ones"),
    ("client/web/webcommon/", "client/web/calvor/", "browser access is below the Chrome bridge server"),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    files = subprocess.run(["git", "ls-files", "-z", "--", "*.cpp", "*.h"], cwd=root, check=True,
                           capture_output=True, text=True).stdout.split("\0")
    found = 0
    for path in sorted(f for f in files if f):
        if {"tests", "testing"} & set(path.split("/")):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            included = INCLUDE.findall(source.read())
        for header in included:
            for below, above, why in FORBIDDEN:
                if path.startswith(below) and header.startswith(above):
                    print(f"{path} includes {header}: {why}")
                    found += 1
    print(f"include floors: {found} includes reach up")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
