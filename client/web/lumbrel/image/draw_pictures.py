#!/usr/bin/env python3
"""Draws the plug-in's marker pictures (python3 only): the wait step's clock, the key step's
key cap and the chooser's star, each a 32-pixel PNG.

    draw_pictures.py <output folder>
"""
import math
import struct
import sys
import zlib

SIZE = 32


def write_png(path, rows):
    raw = b"".join(b"\0" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw(inside, colour):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
            row += list(colour) + [hits * 255 // 16]
        rows.append(row)
    return rows


def clock(x, y):
    d = math.hypot(x - 16, y - 16)
    hands = (abs(x - 16) < 1.2 and 6 < y < 17) or (abs(y - 16) < 1.2 and 15 < x < 24)
    return (13 < d < 15.5) or hands


def key(x, y):
    outer = 3 < x < 29 and 5 < y < 27
    inner = 6 < x < 26 and 8 < y < 22
    letter = abs(x - 16) < 1.5 and 11 < y < 19
    return (outer and not inner) or letter


def star(x, y):
    angle = math.atan2(y - 16, x - 16)
    radius = 15 if int(((angle + math.pi) / (2 * math.pi)) * 10) % 2 == 0 else 8
    return math.hypot(x - 16, y - 16) < radius


def main():
    out = sys.argv[1]
    write_png(f"{out}/wait_mini.png", draw(clock, (40, 90, 170)))
    write_png(f"{out}/key_mini.png", draw(key, (60, 60, 60)))
    write_png(f"{out}/favorites.png", draw(star, (230, 170, 20)))


if __name__ == "__main__":
    main()
