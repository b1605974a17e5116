#!/usr/bin/python3
"""Checks the links between the project's Markdown documents.

Usage: check-doc-links.py ROOT

Reads README.md, CONTRIBUTING.md and every *.md file under doc/, examples/
and tests/ of ROOT, and checks every relative link [text](target): the file
it names exists, and an anchor (#part) names a heading of that file, made
into an anchor as the common Markdown renderers make it (lower case,
punctuation but hyphens dropped, blanks as hyphens, a second equal heading
with -1). Links into code blocks are not links. Prints one line per broken
link, "FILE: LINK: why"; exit status 0 when there is none, 1 otherwise.
"""
import os
import re
import sys

LINK = re.compile(r"\]\(([^)\s]+)\)")
HEADING = re.compile(r"#{1,6} (.*)")


def without_code(text):
    """The text with its fenced code blocks and code spans blanked out."""
    text = re.sub(r"(?ms)^```.*?^```", "", text)
    return re.sub(r"`[^`\n]*`", "", text)


def anchors(path):
    """The anchors of the headings of a Markdown file."""
    found, seen = set(), {}
    in_code = False
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            if line.startswith("```"):
                in_code = not in_code
                continue
            match = None if in_code else HEADING.match(line)
            if not match:
                continue
            anchor = re.sub(r"[^\w\- ]", "", match.group(1).strip().lower()).replace(" ", "-")
            count = seen.get(anchor, 0)
            seen[anchor] = count + 1
            found.add(anchor if count == 0 else "%s-%d" % (anchor, count))
    return found


def documents(root):
    files = [os.path.join(root, name) for name in ("README.md", "CONTRIBUTING.md")]
    for folder in ("doc", "examples", "tests"):
        for base, _, names in os.walk(os.path.join(root, folder)):
            files += [os.path.join(base, name) for name in sorted(names) if name.endswith(".md")]
    return [f for f in files if os.path.isfile(f)]


def broken_links(path):
    with open(path, encoding="utf-8") as handle:
        text = without_code(handle.read())
    for match in LINK.finditer(text):
        link = match.group(1)
        if re.match(r"[a-z]+:", link):
            continue  # a URL
        target, _, anchor = link.partition("#")
        target = os.path.normpath(os.path.join(os.path.dirname(path), target)) if target else path
        if not os.path.exists(target):
            yield link, "no such file"
        elif anchor and target.endswith(".md") and anchor not in anchors(target):
            yield link, "no heading with this anchor in " + os.path.basename(target)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: check-doc-links.py ROOT\n")
        return 2
    root = argv[1]
    bad = 0
    for path in documents(root):
        for link, why in broken_links(path):
            print("%s: %s: %s" % (os.path.relpath(path, root), link, why))
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
