"""Prints every character the game's texts use, and the printable ASCII ones (names):
the fonts the page brings are cut down to these."""
import pathlib
import sys

chars = {chr(c) for c in range(32, 127)}
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.[ch]pp")):
    chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 127)
sys.stdout.write("".join(sorted(chars)))
