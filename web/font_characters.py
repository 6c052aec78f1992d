"""Prints every character the game's texts use, and the printable ASCII ones (names):
the fonts the page brings are cut down to these. A character may be written as itself or
as a universal character name (\\u2713)."""
import pathlib
import re
import sys

chars = {chr(c) for c in range(32, 127)}
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.[ch]pp")):
    text = path.read_text(encoding="utf-8")
    chars.update(c for c in text if ord(c) > 127)
    for short, long in re.findall(r"\\(?:u([0-9a-fA-F]{4})|U([0-9a-fA-F]{8}))", text):
        chars.add(chr(int(short or long, 16)))
sys.stdout.write("".join(sorted(chars)))
