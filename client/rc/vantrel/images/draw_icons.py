#!/usr/bin/env python3
"""Draws the IDE's toolbar, pane and pointer pictures as PNG strips and its icons as ICO
files (python3 only, no imaging library): glyphs are distance functions, sampled 4x4 per
pixel for smooth edges.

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


def rounded(x0, y0, x1, y1, r):
    def d(x, y):
        dx = max(x0 + r - x, x - (x1 - r))
        dy = max(y0 + r - y, y - (y1 - r))
        return math.hypot(max(dx, 0.0), max(dy, 0.0)) + min(max(dx, dy), 0.0) - r
    return d


# Glyphs on a unit square (0..1); a list of (shape, colour or None for the glyph colour),
# each entry drawn over the ones before it.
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
    # A folder opened: its front leaf tilted down over the back.
    "openfolder": [(triangle([(0.22, 0.44), (0.98, 0.44), (0.78, 0.86)]), (250, 214, 110)),
                   (triangle([(0.22, 0.44), (0.78, 0.86), (0.02, 0.86)]), (250, 214, 110)),
                   (union(box(0.06, 0.28, 0.80, 0.86), box(0.06, 0.18, 0.40, 0.32)), (200, 150, 50))],
    "project": [(union(box(0.10, 0.20, 0.90, 0.36), box(0.10, 0.42, 0.90, 0.58), box(0.10, 0.64, 0.90, 0.80)), None)],
    "chosen": [(circle(0.5, 0.5, 0.40), (0, 128, 238)),
               (union(segment(0.30, 0.52, 0.45, 0.66, 0.1), segment(0.45, 0.66, 0.72, 0.36, 0.1)), (255, 255, 255))],
    "other": [(ring(0.5, 0.5, 0.36, S), (130, 130, 130))],
    # The application: a blue tile with a white tick over a play mark.
    "app": [(rounded(0.04, 0.04, 0.96, 0.96, 0.18), (0, 110, 220)),
            (union(segment(0.26, 0.52, 0.44, 0.70, 0.10), segment(0.44, 0.70, 0.76, 0.30, 0.10)), (255, 255, 255)),
            (triangle([(0.60, 0.56), (0.60, 0.86), (0.86, 0.71)]), (255, 214, 60))],
    # Document tabs: a case (a page with lines) and an action (numbered steps).
    "casedoc": [(box(0.18, 0.08, 0.82, 0.92), (255, 255, 255)), (outline(box(0.18, 0.08, 0.82, 0.92), 0.09), (60, 60, 60)),
                (union(segment(0.32, 0.36, 0.68, 0.36, 0.09), segment(0.32, 0.54, 0.68, 0.54, 0.09),
                       segment(0.32, 0.72, 0.56, 0.72, 0.09)), (0, 96, 190))],
    "actiondoc": [(union(circle(0.20, 0.24, 0.09), circle(0.20, 0.50, 0.09), circle(0.20, 0.76, 0.09)), (30, 160, 60)),
                  (union(segment(0.38, 0.24, 0.88, 0.24, 0.10), segment(0.38, 0.50, 0.88, 0.50, 0.10),
                         segment(0.38, 0.76, 0.76, 0.76, 0.10)), (60, 60, 60))],
    # A pointing hand: the index finger up, three fingers folded, the thumb at the side.
    "hand": [(union(rounded(0.36, 0.06, 0.52, 0.62, 0.08), rounded(0.50, 0.40, 0.64, 0.66, 0.07),
                    rounded(0.62, 0.44, 0.76, 0.68, 0.07), rounded(0.74, 0.48, 0.88, 0.70, 0.07),
                    rounded(0.36, 0.52, 0.88, 0.94, 0.16), segment(0.18, 0.50, 0.38, 0.74, 0.14)), None)],
}
TOOLBAR = ["newcase", "newmodule", "record", "run", "settings", "reports", "exit", "help"]
PANES = ["newcase", "newmodule", "screen"]
STATUS = ["find", "done", "failed"]  # a step's run status in the step grid
# By the type of an item, the root fourth; the fifth, an open folder, has no item of its own.
TREE = ["module", "case", "folder", "project", "openfolder"]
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


def puzzle(x, y, s):
    """A puzzle piece (an extension) of size s with its top-left corner at (x, y)."""
    return union(box(x, y + 0.25 * s, x + 0.75 * s, y + s), circle(x + 0.375 * s, y + 0.2 * s, 0.16 * s),
                 circle(x + 0.8 * s, y + 0.62 * s, 0.16 * s))


def switch(x, y, w, h, on):
    """A toggle switch: its track, and its knob at the right when on."""
    knob = x + w - h / 2 if on else x + h / 2
    track = (26, 115, 232) if on else (190, 190, 190)
    return [(circle(knob, y + h / 2, h / 2 - 1.5), (255, 255, 255)), (rounded(x, y, x + w, y + h, h / 2), track)]


# The hint beside the settings' Start Chrome button: the browser's extensions page with its
# developer mode switched on, the button that loads an unpacked folder, and our extension's
# card switched on. Pixel coordinates; later entries lie underneath earlier ones.
EXTENSION_PAGE = (
    [(outline(box(0.5, 0.5, 209.5, 63.5), 1), (150, 150, 150))]
    + switch(176, 4, 24, 11, True)
    + [(puzzle(6, 4, 11), (90, 90, 90)), (box(22, 8, 70, 11), (120, 120, 120))]
    + [(union(box(12, 25, 24, 34), box(12, 23, 18, 26)), (240, 190, 70)),
       (box(28, 28, 56, 30), (26, 115, 232)),
       (outline(rounded(6, 20, 62, 37, 3), 1), (26, 115, 232))]
    + switch(176, 48, 24, 11, True)
    + [(puzzle(82, 45, 13), (0, 128, 238)), (box(100, 47, 160, 50), (90, 90, 90)),
       (box(100, 54, 140, 56), (160, 160, 160)), (outline(rounded(76, 41, 205, 61, 3), 1), (200, 200, 200))]
    + [(box(0, 0, 210, 17), (241, 243, 244)), (box(0, 0, 210, 64), (255, 255, 255))]
)


def render_scene(scene, design, width, height):
    """The scene, drawn in design coordinates (width, height), stretched over width x height."""
    sx, sy = design[0] / width, design[1] / height
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            acc = [0.0, 0.0, 0.0]
            for ty in range(SS):
                for tx in range(SS):
                    x, y = (px + (tx + 0.5) / SS) * sx, (py + (ty + 0.5) / SS) * sy
                    for shape, fill in scene:
                        if shape(x, y) <= 0:
                            acc[0] += fill[0]; acc[1] += fill[1]; acc[2] += fill[2]
                            break
            n = SS * SS
            row += bytes([int(acc[0] / n), int(acc[1] / n), int(acc[2] / n), 255])
        rows.append(bytes(row))
    return width, height, rows


def png_bytes(width, height, rows):
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_png(path, width, height, rows):
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rows))


def write_ico(path, name, sizes):
    """An icon file holding the glyph at each size, every image a PNG (largest first)."""
    images = [png_bytes(*render([name], size, (60, 60, 60), 0)) for size in sizes]
    offset = 6 + 16 * len(images)
    head = struct.pack("<HHH", 0, 1, len(images))
    for size, data in zip(sizes, images):
        edge = 0 if size >= 256 else size
        head += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(head + b"".join(images))


def main():
    out = sys.argv[1]
    white, hot = (255, 255, 255), (255, 224, 102)
    # Toolbar pictures of the three size classes, one square per button at the button size:
    # (picture size, normal file, hot file); the glyph keeps a fifth of the size clear each side.
    for size, normal, hotfile in [(96, "toolbar_large", "toolbar_large_hot"), (80, "toolbar_medium", "toolbar_medium_hot"),
                                  (70, "toolbar_small", "toolbar_small_hot")]:
        write_png(f"{out}/{normal}.png", *render(TOOLBAR, size, white, size // 5))
        write_png(f"{out}/{hotfile}.png", *render(TOOLBAR, size, hot, size // 5))
    write_png(f"{out}/panes.png", *render(PANES, 16, (0, 96, 190), 1))
    write_png(f"{out}/status.png", *render(STATUS, 16, (30, 160, 60), 1))
    write_png(f"{out}/tree.png", *render(TREE, 16, (60, 60, 60), 1))
    write_png(f"{out}/choice.png", *render(CHOICE, 16, (0, 96, 190), 1))
    write_png(f"{out}/extension.png", *render_scene(EXTENSION_PAGE, (210, 64), 326, 106))
    # The toolbar resources' own strips (one picture per button, at the button size), and a
    # further grey strip of the large size.
    for size, name in [(96, "toolbar_strip_96"), (80, "toolbar_strip_80"), (70, "toolbar_strip_70")]:
        write_png(f"{out}/{name}.png", *render(TOOLBAR, size, (0, 96, 190), size // 8))
    write_png(f"{out}/toolbar_strip_grey.png", *render(TOOLBAR, 96, (150, 150, 150), 12))
    # The hand pointers, coloured and grey.
    write_png(f"{out}/handpointer.png", *render(["hand"], 32, (255, 200, 150), 1))
    write_png(f"{out}/handpointer_grey.png", *render(["hand"], 32, (170, 170, 170), 1))
    # Icons: the application in five sizes and once at 16 pixels; the two document kinds.
    write_ico(f"{out}/vantrel.ico", "app", [256, 128, 64, 48, 32])
    write_ico(f"{out}/vantrel_small.ico", "app", [16])
    write_ico(f"{out}/casedoc.ico", "casedoc", [16])
    write_ico(f"{out}/actiondoc.ico", "actiondoc", [16])


if __name__ == "__main__":
    main()
