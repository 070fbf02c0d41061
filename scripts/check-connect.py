#!/usr/bin/env python3
"""Refuses a signal connected to a function or lambda without a context object.

connect(sender, &Sender::signal, functor) keeps calling the functor after whatever it
touches is gone; the four-argument form, connect(sender, &Sender::signal, context, functor),
is cut when the context is destroyed. Qt 6.7 refuses the three-argument form itself under
QT_NO_CONTEXTLESS_CONNECT; this check holds the rule on older Qt. Prints each place and
exits 1 if there is one.
"""
import re
import subprocess
import sys
from pathlib import Path

root = Path(__file__).resolve().parent.parent
files = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=root, capture_output=True, text=True,
                       check=True).stdout.split()


def strip_comments_and_strings(text):
    # Keeps line numbers: comments and literals become spaces.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i)); i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j])); i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + re.sub(r"[^\n]", " ", text[i + 1:j]) + c); i = j + 1
        else:
            out.append(c); i += 1
    return "".join(out)


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at start."""
    depth, args, cur = 0, [], start + 1
    i = start
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(text[cur:i])
                return args
        elif c == "," and depth == 1:
            args.append(text[cur:i]); cur = i + 1
        i += 1
    return args


bad = []
call = re.compile(r"(?<![\w.>:])(?:QObject::)?connect\s*\(")
for name in files:
    text = strip_comments_and_strings((root / name).read_text(encoding="utf-8", errors="replace"))
    for m in call.finditer(text):
        args = [a.strip() for a in arguments(text, m.end() - 1)]
        if len(args) == 4 and args[3].startswith("Qt::"):
            args = args[:3]
        if len(args) != 3 or "SIGNAL(" in args[1] or not args[1].startswith("&"):
            continue
        third = args[2]
        if third.startswith("[") or re.match(r"^&?[\w:]+$", third) and "::" not in third.split("<")[0] or \
                re.match(r"^std::(bind|function)", third):
            line = text.count("\n", 0, m.start()) + 1
            bad.append(f"{name}:{line}: connect without a context object: {' '.join(third.split())[:60]}")

if bad:
    print("\n".join(bad))
    print(f"check-connect: {len(bad)} connection(s) without a context object", file=sys.stderr)
    sys.exit(1)
print(f"check-connect: {len(files)} files, every connection has a context object")
