#!/usr/bin/env python3
"""Fails when a strong symbol is defined in two of the tree's static libraries: a program
linking both would keep one of them silently.

Usage: one_definition_symbols.py <file listing the static libraries, one path a line>

The one exception is ferrund_standin, the test build's stand-in for the web package's element
actions and step reporter: it defines CElementAction's and CResultCommon's members in place of
those of ferrund_action, on purpose, and is linked only into the test server (FerrundTest.so)
and the benchmark, never beside ferrund_action.
"""
import collections
import os
import subprocess
import sys

# (library, symbol prefix as demangled) pairs defined again on purpose, with the reason above.
ALLOWED = [
    ("ferrund_standin", "CElementAction::"),
    ("ferrund_standin", "CResultCommon::"),
]
STRONG = set("TDBRGS")


def library_name(path):
    name = os.path.basename(path)
    name = name[3:] if name.startswith("lib") else name
    return name[:-2] if name.endswith(".a") else name


def strong_symbols(path):
    """(mangled, demangled) names of the strong symbols an archive defines."""
    out = subprocess.run(["nm", "--defined-only", "--extern-only", "--format=posix", path],
                         check=True, capture_output=True, text=True).stdout
    mangled = [line.split()[0] for line in out.splitlines()
               if len(line.split()) >= 2 and line.split()[1] in STRONG and not line.endswith(":")]
    mangled = sorted(set(mangled))
    demangled = subprocess.run(["c++filt"], input="\n".join(mangled), check=True, capture_output=True,
                               text=True).stdout.splitlines() if mangled else []
    return list(zip(mangled, demangled))


def allowed(library, demangled):
    return any(library == lib and demangled.startswith(prefix) for lib, prefix in ALLOWED)


def main():
    with open(sys.argv[1]) as listing:
        libraries = sorted({line.strip() for line in listing if line.strip()})
    owners = collections.defaultdict(set)
    names = {}
    for path in libraries:
        if not os.path.exists(path):
            print(f"one definition: {path} is not built", file=sys.stderr)
            return 2
        for mangled, demangled in strong_symbols(path):
            owners[mangled].add(library_name(path))
            names[mangled] = demangled
    twice = []
    for mangled, libs in sorted(owners.items(), key=lambda item: names[item[0]]):
        if len(libs) < 2:
            continue
        kept = {lib for lib in libs if not allowed(lib, names[mangled])}
        if len(kept) >= 2:
            twice.append(f"{names[mangled]}: {', '.join(sorted(libs))}")
    for line in twice:
        print(f"defined in two libraries: {line}")
    print(f"one definition: {len(libraries)} static libraries, {len(twice)} symbols defined twice")
    return 1 if twice else 0


if __name__ == "__main__":
    sys.exit(main())
