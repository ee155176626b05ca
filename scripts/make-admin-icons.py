#!/usr/bin/env python3
"""Draws the console's refresh icon (a circular arrow) as a 24 x 24 PNG.

Run once from the repository root; the output is committed under resources/admin.
Only the standard library is used, so the file is reproducible byte for byte.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "admin", "PICTURES",
                   "refresh.png")
SIZE = 24


def inside(x, y):
    cx = cy = SIZE / 2
    r = math.hypot(x - cx, y - cy)
    angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
    if 7 <= r <= 9.5 and not (20 <= angle <= 70):
        return True
    # The arrow head at the gap's upper end, pointing clockwise.
    hx, hy = cx + 8.2 * math.cos(math.radians(70)), cy - 8.2 * math.sin(math.radians(70))
    dx, dy = x - hx, y - hy
    return -4 <= dx <= 1 and abs(dy) <= (dx + 4) * 0.9


def png(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


rows = []
for y in range(SIZE):
    row = []
    for x in range(SIZE):
        hits = sum(inside(x + (i + 0.5) / 3, y + (j + 0.5) / 3) for i in range(3) for j in range(3))
        row += [40, 90, 160, round(255 * hits / 9)]
    rows.append(row)
with open(OUT, "wb") as f:
    f.write(png(rows))
