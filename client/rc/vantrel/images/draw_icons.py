#!/usr/bin/env python3
"""Draws the IDE's toolbar and pane pictures as PNG strips (python3 only, no imaging
library): glyphs are distance functions, sampled 4x4 per pixel for smooth edges.

    draw_icons.py <output folder>
"""
import math
import struct
import sys
import zlib

SS = 4  # samples per pixel edge


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def box(x0, y0, x1, y1):
    def d(x, y):
        dx = max(x0 - x, x - x1)
        dy = max(y0 - y, y - y1)
        return max(dx, dy)
    return d


def segment(ax, ay, bx, by, w):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - w / 2
    return d


def triangle(pts):
    def d(x, y):
        signs = set()
        dist = 1e9
        for i in range(3):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % 3]
            signs.add((bx - ax) * (y - ay) - (by - ay) * (x - ax) >= 0)
            dist = min(dist, segment(ax, ay, bx, by, 0)(x, y))
        return -dist if len(signs) == 1 else dist
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def minus(f, g):
    return lambda x, y: max(f(x, y), -g(x, y))


def outline(f, w):
    return lambda x, y: abs(f(x, y)) - w / 2


# Glyphs on a unit square (0..1); a list of (shape, colour or None for the glyph colour).
S = 0.07  # stroke width
GLYPHS = {
    "newcase": [(union(outline(box(0.22, 0.12, 0.70, 0.88), S), segment(0.62, 0.62, 0.62, 0.94, S),
                       segment(0.46, 0.78, 0.78, 0.78, S)), None)],
    "newmodule": [(union(outline(box(0.12, 0.12, 0.44, 0.44), S), outline(box(0.56, 0.12, 0.88, 0.44), S),
                         outline(box(0.12, 0.56, 0.44, 0.88), S), segment(0.72, 0.56, 0.72, 0.88, S),
                         segment(0.56, 0.72, 0.88, 0.72, S)), None)],
    "record": [(ring(0.5, 0.5, 0.36, S), None), (circle(0.5, 0.5, 0.22), (235, 60, 60))],
    "run": [(triangle([(0.28, 0.14), (0.28, 0.86), (0.86, 0.5)]), None)],
    "settings": [(minus(union(circle(0.5, 0.5, 0.30),
                              *[segment(0.5 + 0.26 * math.cos(a), 0.5 + 0.26 * math.sin(a),
                                        0.5 + 0.42 * math.cos(a), 0.5 + 0.42 * math.sin(a), 0.14)
                                for a in [k * math.pi / 4 for k in range(8)]]),
                        circle(0.5, 0.5, 0.13)), None)],
    "reports": [(union(outline(box(0.20, 0.12, 0.80, 0.88), S), segment(0.32, 0.32, 0.68, 0.32, S),
                       segment(0.32, 0.50, 0.68, 0.50, S), segment(0.32, 0.68, 0.56, 0.68, S)), None)],
    "exit": [(union(minus(ring(0.5, 0.54, 0.32, S), box(0.36, 0.0, 0.64, 0.40)),
                    segment(0.5, 0.10, 0.5, 0.50, S)), None)],
    "help": [(union(ring(0.5, 0.5, 0.38, S), circle(0.5, 0.30, 0.06), segment(0.5, 0.44, 0.5, 0.72, 0.1)), None)],
    "screen": [(union(outline(box(0.10, 0.16, 0.90, 0.70), S), segment(0.5, 0.70, 0.5, 0.84, S),
                      segment(0.30, 0.86, 0.70, 0.86, S)), None)],
    "find": [(union(ring(0.42, 0.42, 0.26, 0.12), segment(0.62, 0.62, 0.88, 0.88, 0.14)), None)],
    "done": [(union(segment(0.14, 0.52, 0.40, 0.80, 0.16), segment(0.40, 0.80, 0.88, 0.22, 0.16)), None)],
    "failed": [(union(segment(0.18, 0.18, 0.82, 0.82, 0.16), segment(0.82, 0.18, 0.18, 0.82, 0.16)), (220, 30, 30))],
    "module": [(box(0.16, 0.16, 0.84, 0.84), (0, 128, 238)), (outline(box(0.16, 0.16, 0.84, 0.84), S), None)],
    "case": [(union(outline(box(0.20, 0.08, 0.80, 0.92), S), segment(0.32, 0.34, 0.68, 0.34, S),
                    segment(0.32, 0.52, 0.68, 0.52, S), segment(0.32, 0.70, 0.56, 0.70, S)), None)],
    "folder": [(union(box(0.06, 0.28, 0.94, 0.86), box(0.06, 0.18, 0.44, 0.32)), (240, 190, 70))],
    "project": [(union(box(0.10, 0.20, 0.90, 0.36), box(0.10, 0.42, 0.90, 0.58), box(0.10, 0.64, 0.90, 0.80)), None)],
    "chosen": [(circle(0.5, 0.5, 0.40), (0, 128, 238)),
               (union(segment(0.30, 0.52, 0.45, 0.66, 0.1), segment(0.45, 0.66, 0.72, 0.36, 0.1)), (255, 255, 255))],
    "other": [(ring(0.5, 0.5, 0.36, S), (130, 130, 130))],
}
TOOLBAR = ["newcase", "newmodule", "record", "run", "settings", "reports", "exit", "help"]
PANES = ["newcase", "newmodule", "screen"]
STATUS = ["find", "done", "failed"]  # a step's run status in the step grid
TREE = ["module", "case", "folder", "project"]  # by the type of an item; the root last
CHOICE = ["chosen", "other"]


def render(names, size, colour, margin):
    width = size * len(names)
    rows = []
    inner = size - 2 * margin
    for py in range(size):
        row = bytearray()
        for index, name in enumerate(names):
            for px in range(size):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        x = (px + (sx + 0.5) / SS - margin) / inner
                        y = (py + (sy + 0.5) / SS - margin) / inner
                        for shape, fill in reversed(GLYPHS[name]):
                            if shape(x, y) <= 0:
                                c = fill or colour
                                acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 255
                                break
                n = SS * SS
                a = acc[3] / n
                if a:
                    row += bytes([int(acc[0] * 255 / acc[3]), int(acc[1] * 255 / acc[3]),
                                  int(acc[2] * 255 / acc[3]), int(a)])
                else:
                    row += b"\0\0\0\0"
        rows.append(bytes(row))
    return width, size, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    white, hot = (255, 255, 255), (255, 224, 102)
    # Toolbar pictures of the three size classes: (picture size, normal file, hot file).
    for size, normal, hotfile in [(48, "toolbar_large", "toolbar_large_hot"), (40, "toolbar_medium", "toolbar_medium_hot"),
                                  (32, "toolbar_small", "toolbar_small_hot")]:
        write_png(f"{out}/{normal}.png", *render(TOOLBAR, size, white, size // 12))
        write_png(f"{out}/{hotfile}.png", *render(TOOLBAR, size, hot, size // 12))
    write_png(f"{out}/panes.png", *render(PANES, 16, (0, 96, 190), 1))
    write_png(f"{out}/status.png", *render(STATUS, 16, (30, 160, 60), 1))
    write_png(f"{out}/tree.png", *render(TREE, 16, (60, 60, 60), 1))
    write_png(f"{out}/choice.png", *render(CHOICE, 16, (0, 96, 190), 1))


if __name__ == "__main__":
    main()
