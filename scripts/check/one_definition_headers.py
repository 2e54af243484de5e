#!/usr/bin/env python3
"""Fails when two non-test headers of the tree define a class, an interface identity (IID)
or a class identity (CLSID) of the same name in the same namespace: a program that sees both
keeps one of them silently.

Usage: one_definition_headers.py [source folder]
Reads the headers git tracks, outside tests/ and testing/ folders. (The test build's stand-in
ferrund_standin redefines classes' members in a source file, not a header: see
one_definition_symbols.py for that exception.)
"""
import collections
import os
import re
import subprocess
import sys

TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<directive>^[ \t]*\#(?:[^\n]*\\\n)*[^\n]*)
  | (?P<word>[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)
  | (?P<punct>[{};()<>=:,\[\]])
""", re.VERBOSE | re.DOTALL | re.MULTILINE)
CLASS_KEYS = {"class", "struct", "union"}
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")


def tokens(text):
    """Words and punctuation outside comments, literals and preprocessor lines."""
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind in ("word", "punct"):
            yield match.group(kind)


def definitions(text):
    """(kind, namespace, name) of the classes, IIDs and CLSIDs a header defines at namespace
    scope, outside anonymous namespaces."""
    words = list(tokens(text))
    found = set()
    scopes = []  # per open brace: the namespace names it opened ([] for any other brace)
    pending = None  # the namespace names the next "{" opens
    for i, w in enumerate(words):
        following = words[i + 1:i + 4]
        names = [n for scope in scopes for n in scope]
        visible = all(scopes) and "" not in names  # namespace scope, not an anonymous one
        where = "::".join(names)
        if w == "namespace":
            pending = [""] if following[:1] == ["{"] else following[0].split("::")
        elif w in CLASS_KEYS and visible and following and IDENTIFIER.fullmatch(following[0]):
            k = i + 2 + (following[1:2] == ["final"])
            if k < len(words) and words[k] in ("{", ":"):
                while k < len(words) and words[k] not in ("{", ";"):
                    k += 1
                if k < len(words) and words[k] == "{":
                    found.add(("class", where, following[0]))
        elif w == "VL_DEFINE_IID" and visible and following[:1] == ["("]:
            found.add(("IID", where, "IID_" + following[1]))
        elif w == "CLSID" and visible and len(following) > 1 and following[0].startswith("CLSID_") and \
                following[1] == "=":
            found.add(("CLSID", where, following[0]))
        elif w == "{":
            scopes.append(pending or [])
            pending = None
        elif w == "}":
            if scopes:
                scopes.pop()
        elif w == ";":
            pending = None
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    files = subprocess.run(["git", "ls-files", "-z", "--", "*.h"], cwd=root, check=True,
                           capture_output=True, text=True).stdout.split("\0")
    owners = collections.defaultdict(list)
    for path in sorted(f for f in files if f):
        parts = path.split("/")
        if "tests" in parts or "testing" in parts:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as header:
            text = header.read()
        for kind, namespace, name in definitions(text):
            owners[(kind, namespace, name)].append(path)
    twice = [(key, paths) for key, paths in sorted(owners.items()) if len(paths) > 1]
    for (kind, namespace, name), paths in twice:
        where = f"{namespace}::{name}" if namespace else name
        print(f"{kind} {where} defined in {', '.join(paths)}")
    print(f"one definition: {len(twice)} names defined twice in one namespace")
    return 1 if twice else 0


if __name__ == "__main__":
    sys.exit(main())
