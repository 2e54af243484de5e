#!/usr/bin/env python3
"""Writes the animated-picture fixtures of the image manager's tests (one pixel a frame, so that its codes need no table):

    pace.gif      four frames with delays 10, 20, 30 and 0 hundredths of a second
    oneframe.gif  the first frame alone
    nodelay.gif   four frames without any delay
    damaged.gif   pace.gif cut inside its second frame's data (the toolkit's decoder reads
                  past the end of such a file)

    make_gifs.py <output folder>
"""
import struct
import sys

COLOURS = [(255, 0, 0), (0, 160, 0), (0, 0, 255), (255, 200, 0)]


def frame(index, delay):
    """One frame: a graphic control block with the delay (None: no block), then the image."""
    out = b""
    if delay is not None:
        out += b"\x21\xf9\x04\x00" + struct.pack("<H", delay) + b"\x00\x00"
    out += b"\x2c" + struct.pack("<HHHH", 0, 0, 1, 1) + b"\x00"
    # LZW, minimum code size 2 (3-bit codes): clear, the pixel in the frame's colour, end.
    codes = [4, index, 5]
    bits, nbits, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    return out + b"\x02" + bytes([len(data)]) + bytes(data) + b"\x00"


def gif(frames):
    head = b"GIF89a" + struct.pack("<HH", 1, 1) + b"\x81\x00\x00" + b"".join(bytes(c) for c in COLOURS)
    loop = b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    return head + loop + b"".join(frames) + b"\x3b"


def main():
    out = sys.argv[1]
    delays = [10, 20, 30, 0]
    pace = gif([frame(i, d) for i, d in enumerate(delays)])
    files = {
        "pace.gif": pace,
        "oneframe.gif": gif([frame(0, 10)]),
        "nodelay.gif": gif([frame(i, None) for i in range(4)]),
        "damaged.gif": pace[: len(gif([frame(0, 10)])) - 1 + len(frame(1, 20)) - 4],
    }
    for name, data in files.items():
        with open(f"{out}/{name}", "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
