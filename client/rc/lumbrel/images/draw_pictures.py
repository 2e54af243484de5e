#!/usr/bin/env python3
"""Draws the web plug-in's and the web package's pictures (python3 only): toolbar images, the
recording and running windows' icon strips, image strips, banners and the 32-bit bitmap that
the plug-in files as its "GIF" 1023.
Shapes are inside-tests sampled 3x3 per pixel.

    draw_pictures.py            (writes beside itself and into ../../ferrund/images)
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FERRUND = os.path.join(HERE, "..", "..", "ferrund", "images")

RED, GREEN, BLUE = (214, 60, 50), (60, 160, 80), (45, 110, 200)
ORANGE, GREY, DARK = (230, 150, 40), (130, 138, 150), (60, 66, 80)
PALETTE = [RED, GREEN, BLUE, ORANGE, (140, 80, 190), (30, 150, 160), GREY]


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def paint(self, inside, color, x0=0, y0=0, x1=None, y1=None):
        """Blends `color` over every pixel by the share of its 3x3 samples inside."""
        x1 = self.w if x1 is None else x1
        y1 = self.h if y1 is None else y1
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                n = sum(inside(x + (i + 0.5) / 3, y + (j + 0.5) / 3) for i in range(3) for j in range(3))
                if not n:
                    continue
                a = n / 9 * (color[3] / 255 if len(color) > 3 else 1)
                p = self.px[y * self.w + x]
                out_a = a + p[3] / 255 * (1 - a)
                for c in range(3):
                    under = p[c] * p[3] / 255 * (1 - a)
                    p[c] = round((color[c] * a + under) / out_a) if out_a else 0
                p[3] = round(out_a * 255)

    def png(self, path, rgb=False):
        """RGBA, or 24-bit RGB (the alpha left out) for a picture with a mask colour."""
        raw = b"".join(b"\0" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in (p[:3] if rgb else p))
                       for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2 if rgb else 6, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def bmp32(self, path):
        """A bottom-up 32-bit BMP: 54 bytes of headers, then BGRA rows."""
        rows = b"".join(bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in (p[2], p[1], p[0], p[3]))
                        for y in reversed(range(self.h)))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 32, 0, len(rows), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + rows)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= w / 2


def line(ax, ay, bx, by, w):
    def inside(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - ax - vx * t, y - ay - vy * t) <= w / 2
    return inside


def tri(ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        s = [side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y)]
        return all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return inside


# Glyphs on a cell of size s at (ox, oy), drawn with coordinates 0..1.
def glyph(c, kind, ox, oy, s, color):
    def u(shape, *a, widths=()):
        args = list(a)
        for i in range(len(args)):
            if i in widths:
                args[i] *= s
            else:
                args[i] = (ox if i % 2 == 0 else oy) + args[i] * s
        c.paint(shape(*args), color, ox, oy, ox + s, oy + s)

    if kind == "stop":
        u(rect, 0.22, 0.22, 0.78, 0.78)
    elif kind == "pause":
        u(rect, 0.25, 0.2, 0.42, 0.8)
        u(rect, 0.58, 0.2, 0.75, 0.8)
    elif kind == "play":
        u(tri, 0.3, 0.2, 0.8, 0.5, 0.3, 0.8)
    elif kind == "plus":
        u(rect, 0.42, 0.18, 0.58, 0.82)
        u(rect, 0.18, 0.42, 0.82, 0.58)
    elif kind == "check":
        u(line, 0.18, 0.52, 0.42, 0.75, 0.14, widths=(4,))
        u(line, 0.42, 0.75, 0.84, 0.25, 0.14, widths=(4,))
    elif kind == "cross":
        u(line, 0.22, 0.22, 0.78, 0.78, 0.14, widths=(4,))
        u(line, 0.78, 0.22, 0.22, 0.78, 0.14, widths=(4,))
    elif kind == "hide":
        u(rect, 0.2, 0.66, 0.8, 0.8)
        u(tri, 0.3, 0.25, 0.7, 0.25, 0.5, 0.55)
    elif kind == "show":
        u(rect, 0.2, 0.2, 0.8, 0.34)
        u(tri, 0.3, 0.75, 0.7, 0.75, 0.5, 0.45)
    elif kind == "dot":
        u(disc, 0.5, 0.5, 0.3, widths=(2,))
    elif kind == "ring":
        u(ring, 0.5, 0.5, 0.3, 0.12, widths=(2, 3))
    elif kind == "box":
        u(rect, 0.2, 0.2, 0.8, 0.8)
        c.paint(rect(ox + 0.32 * s, oy + 0.32 * s, ox + 0.68 * s, oy + 0.68 * s), (255, 255, 255, 255),
                ox, oy, ox + s, oy + s)
    elif kind == "arrow":
        u(rect, 0.15, 0.42, 0.55, 0.58)
        u(tri, 0.5, 0.22, 0.88, 0.5, 0.5, 0.78)
    elif kind == "page":
        u(rect, 0.22, 0.12, 0.78, 0.88)
        for k in range(3):
            c.paint(rect(ox + 0.32 * s, oy + (0.3 + k * 0.18) * s, ox + 0.68 * s, oy + (0.38 + k * 0.18) * s),
                    (255, 255, 255, 255), ox, oy, ox + s, oy + s)


def strip(kinds, s, colors=None):
    c = Canvas(len(kinds) * s, s)
    for i, k in enumerate(kinds):
        glyph(c, k, i * s, 0, s, (colors or PALETTE)[i % len(colors or PALETTE)])
    return c


MASK = (255, 0, 0)


def icon_strip(kinds, colors):
    """32 x 32 icons side by side on the mask colour (pure red), which the windows leave
    see-through: a pixel is the glyph's colour where the glyph covers at least half of it,
    else the mask (no blend with red at the edges). None leaves a cell empty."""
    glyphs = strip([k or "dot" for k in kinds], 32, colors)
    c = Canvas(glyphs.w, glyphs.h, MASK + (255,))
    for i, p in enumerate(glyphs.px):
        if kinds[(i % glyphs.w) // 32] and p[3] >= 128:
            c.px[i] = p[:3] + [255]
    return c


def banner(w, h, top, bottom, kinds):
    """A picture: a vertical gradient, a rounded border and a row of glyphs at the left."""
    c = Canvas(w, h)
    for y in range(h):
        t = y / max(1, h - 1)
        col = tuple(round(top[k] * (1 - t) + bottom[k] * t) for k in range(3)) + (255,)
        c.paint(rect(0, y, w, y + 1), col, 0, y, w, y + 1)
    c.paint(lambda x, y: not rect(1, 1, w - 1, h - 1)(x, y), DARK + (255,))
    s = h - 8
    for i, k in enumerate(kinds):
        glyph(c, k, 4 + i * (s + 4), 4, s, (255, 255, 255, 235))
    return c


def gif_1023():
    """80 x 75: a page under a magnifying glass."""
    c = Canvas(80, 75, (246, 248, 252, 255))
    c.paint(rect(10, 6, 52, 66), (255, 255, 255, 255))
    c.paint(lambda x, y: rect(10, 6, 52, 66)(x, y) and not rect(11, 7, 51, 65)(x, y), GREY + (255,))
    for k in range(6):
        c.paint(rect(16, 14 + k * 8, 46 - (k % 3) * 6, 17 + k * 8), BLUE + (200,))
    c.paint(ring(50, 42, 15, 4), DARK + (255,))
    c.paint(disc(50, 42, 13), (180, 210, 255, 90))
    c.paint(line(61, 53, 74, 68, 6), DARK + (255,))
    return c


def main():
    out = lambda name: os.path.join(HERE, name)
    strip(["stop", "plus", "check", "cross"], 32, [RED, GREEN, BLUE, DARK]).png(out("record_toolbar.png"))
    strip(["pause", "stop", "hide"], 32, [ORANGE, RED, DARK]).png(out("run_toolbar.png"))
    kinds = ["dot", "ring", "box", "check", "cross", "plus", "arrow", "page", "play", "pause", "stop", "hide"]
    strip([kinds[i % len(kinds)] for i in range(62)], 16).png(out("strip_191.png"))
    strip(["box", "check"], 16, [GREY, GREEN]).png(out("strip_192.png"))
    strip(kinds[:8], 16).png(out("strip_239.png"))
    strip(["play", "check", "cross"], 16, [BLUE, GREEN, RED]).png(out("list_states.png"))
    strip(["page", "check"], 16, [BLUE, GREEN]).png(out("check_types.png"))
    banner(276, 46, (70, 130, 210), (30, 80, 160), ["page", "arrow", "check"]).png(out("picture_1003.png"))
    banner(176, 28, (90, 170, 110), (40, 120, 70), ["play", "check"]).png(out("picture_1005.png"))
    banner(138, 46, (230, 170, 70), (190, 120, 30), ["ring"]).png(out("picture_1006.png"))
    # The running window's icons (pause, play, stop, hide, show; the sixth cell unused) and
    # the recording window's (stop, add steps, add checkpoints, delete), in toolbar order.
    icon_strip(["pause", "play", "stop", "hide", "show", None], [ORANGE, GREEN, RED, DARK, BLUE, GREY]).png(
        out("picture_1020.png"), rgb=True)
    icon_strip(["stop", "plus", "check", "cross"], [RED, GREEN, BLUE, DARK]).png(out("picture_1021.png"), rgb=True)
    gif_1023().bmp32(out("page_glass.bmp"))
    strip(["play", "check"], 16, [BLUE, GREEN]).png(os.path.join(FERRUND, "toolbar.png"))


if __name__ == "__main__":
    main()
