#!/usr/bin/env python3
"""Draws the program icon: a violet rounded square with a white ring and dot.

Writes an .ico with 16, 24, 32, 48 and 64 pixel 32-bit bitmaps and 128 and
256 pixel PNG images (usage: make_icon.py OUT.ico)."""
import math
import struct
import sys
import zlib

SIZES = [16, 24, 32, 48, 64, 128, 256]


def coverage(distance):
    # Antialiased edge over roughly one pixel.
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_square(x, y, half, radius):
    qx = abs(x) - half + radius
    qy = abs(y) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def pixel(size, px, py):
    s = size / 2.0
    x = (px + 0.5 - s)
    y = (py + 0.5 - s)
    body = coverage(rounded_square(x, y, s * 0.94, s * 0.36))
    if body == 0.0:
        return (0, 0, 0, 0)
    t = (py + 0.5) / size
    r, g, b = 124 - 50 * t, 77 - 30 * t, 255 - 60 * t
    ring = coverage(abs(math.hypot(x, y) - s * 0.46) - s * 0.11)
    dot = coverage(math.hypot(x - s * 0.46, y + s * 0.46) - s * 0.16)
    white = max(ring, dot)
    r, g, b = (c + (255 - c) * white for c in (r, g, b))
    return (int(r), int(g), int(b), int(255 * body))


def rows(size):
    return [[pixel(size, x, y) for x in range(size)] for y in range(size)]


def bitmap(size):
    image = rows(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(image) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    return header + colours + bytes(mask_row * size)


def png(size):
    image = rows(size)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in image)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(out):
    images = [png(s) if s >= 128 else bitmap(s) for s in SIZES]
    offset = 6 + 16 * len(SIZES)
    data = struct.pack("<HHH", 0, 1, len(SIZES))
    for size, image in zip(SIZES, images):
        side = size % 256
        data += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(out, "wb") as f:
        f.write(data + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
