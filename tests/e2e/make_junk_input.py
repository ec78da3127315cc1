#!/usr/bin/env python3
"""Writes cases/binary_junk.in: NUL bytes, control characters and random high bytes."""
import os
import random

rng = random.Random(2010)
lines = [b"\0board", b"bo\0ard", b"\r", b"\x1b[2J", b"\xff" * 300, b"\x7f\x08\x07", b"e2\0e4"]
for _ in range(40):
    # A high first byte keeps random text from starting with a command word.
    body = bytes(rng.choice([b for b in range(256) if b != 10]) for _ in range(rng.randint(0, 200)))
    lines.append(bytes([rng.randint(128, 255)]) + body)
lines += [b"fen", b"quit"]
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cases", "binary_junk.in")
with open(path, "wb") as out:
    out.write(b"\n".join(lines) + b"\n")
