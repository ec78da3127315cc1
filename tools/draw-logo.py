#!/usr/bin/env python3
"""Draws the engine's 100x50 logo for xboard (data/talun.png) with the standard library alone:
a small board and the name in a pixel font."""
import struct
import sys
import zlib

WIDTH, HEIGHT = 100, 50
BACKGROUND = (32, 44, 56)
LIGHT, DARK = (238, 216, 176), (176, 124, 82)
INK = (236, 240, 244)

# Lower-case letters seven rows high, '#' for ink.
LETTERS = {
    't': [".#..", ".#..", "####", ".#..", ".#..", ".#.#", "..#."],
    'a': [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    'l': ["##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    'u': [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    'n': [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
}


def draw():
    pixels = [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]
    board_x, board_y, square = 6, 9, 4
    for rank in range(8):
        for file in range(8):
            colour = LIGHT if (rank + file) % 2 == 0 else DARK
            for y in range(square):
                for x in range(square):
                    pixels[board_y + rank * square + y][board_x + file * square + x] = colour
    x0, y0, scale = 45, 18, 2
    for letter in "talun":
        rows = LETTERS[letter]
        for row, text in enumerate(rows):
            for column, mark in enumerate(text):
                if mark != '#':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        pixels[y0 + row * scale + dy][x0 + column * scale + dx] = INK
        x0 += (len(rows[0]) + 1) * scale
    return pixels


def png(pixels):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(value for pixel in row for value in pixel) for row in pixels)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "data/talun.png", "wb") as out:
        out.write(png(draw()))
