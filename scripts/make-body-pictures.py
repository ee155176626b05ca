#!/usr/bin/env python3
"""Draws the figure of the client's body schemes: body_scheme.svg for the captioned scheme
and the sixteen pieces of the pieced scheme (PICTURES/body/*.png).

Run once from the repository root; the outputs are committed under resources/client.
Only the standard library is used, so the files are reproducible byte for byte.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "client", "PICTURES")

SIZE = 96
SKIN = (0xE8, 0xB8, 0x96)
LINE = (0x5A, 0x3A, 0x2A)
EDGE = 0.045  # outline width, in parts of the picture


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def capsule(x0, y0, x1, y1, r0, r1=None):
    r1 = r0 if r1 is None else r1

    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return math.hypot(x - px, y - py) <= r0 + (r1 - r0) * t
    return inside


def trapezoid(top_l, top_r, bottom_l, bottom_r, y0, y1):
    def inside(x, y):
        if not y0 <= y <= y1:
            return False
        t = (y - y0) / (y1 - y0)
        return top_l + (bottom_l - top_l) * t <= x <= top_r + (bottom_r - top_r) * t
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def mirror(shape):
    return lambda x, y: shape(1.0 - x, y)


# The patient's left is the viewer's right: left pieces lean and point to the right.
LEFT = {
    "shoulder": union(ellipse(0.35, 0.62, 0.45, 0.38)),
    "arm": capsule(0.40, 0.15, 0.60, 0.85, 0.20, 0.16),
    "hand": union(ellipse(0.45, 0.38, 0.24, 0.26),
                  capsule(0.35, 0.55, 0.30, 0.88, 0.06), capsule(0.45, 0.58, 0.45, 0.92, 0.06),
                  capsule(0.55, 0.56, 0.60, 0.88, 0.06), capsule(0.64, 0.40, 0.85, 0.60, 0.06)),
    "leg": capsule(0.45, 0.12, 0.55, 0.88, 0.30, 0.22),
    "shin": capsule(0.45, 0.12, 0.55, 0.88, 0.22, 0.14),
    "foot": union(capsule(0.30, 0.10, 0.30, 0.55, 0.16), ellipse(0.55, 0.68, 0.40, 0.22)),
}

PIECES = {
    "head": union(ellipse(0.5, 0.48, 0.30, 0.40), ellipse(0.19, 0.50, 0.05, 0.10), ellipse(0.81, 0.50, 0.05, 0.10)),
    "throat": trapezoid(0.32, 0.68, 0.25, 0.75, 0.05, 0.95),
    "chest": trapezoid(0.06, 0.94, 0.16, 0.84, 0.08, 0.92),
    "stomach": trapezoid(0.16, 0.84, 0.12, 0.88, 0.08, 0.92),
}
for part, shape in LEFT.items():
    PIECES["left_" + part] = shape
    PIECES["right_" + part] = mirror(shape)

OFFSETS = [(EDGE * math.cos(a * math.pi / 4), EDGE * math.sin(a * math.pi / 4)) for a in range(8)]


def render(shape):
    # 4 x 4 samples per pixel; a sample near the shape's border is outline, one deeper inside
    # is skin.
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter type None
        for px in range(SIZE):
            skin = line = 0
            for sy in range(4):
                for sx in range(4):
                    x = (px + (sx + 0.5) / 4) / SIZE
                    y = (py + (sy + 0.5) / 4) / SIZE
                    if not shape(x, y):
                        continue
                    if all(shape(x + dx, y + dy) for dx, dy in OFFSETS):
                        skin += 1
                    else:
                        line += 1
            covered = skin + line
            if covered == 0:
                row += bytes([0, 0, 0, 0])
                continue
            colour = SKIN if skin >= line else LINE
            row += bytes(colour) + bytes([round(255 * covered / 16)])
        rows.append(bytes(row))
    return b"".join(rows)


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write_png(path, pixels):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(pixels, 9)) + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


# The whole figure for the captioned scheme. The picture fills 80 % of the screen, centred, so
# a point of the 1920 x 1080 design space lies at (x - 192, y - 108) here; the figure stands
# between the captions that name its parts.
SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="1536" height="864" viewBox="0 0 1536 864">
  <g fill="#E8B896" stroke="#5A3A2A" stroke-width="6" stroke-linejoin="round" stroke-linecap="round">
    <path d="M 652 168 L 590 470" stroke-width="62"/>
    <path d="M 884 168 L 946 470" stroke-width="62"/>
    <path d="M 652 168 L 590 470" stroke="#E8B896" stroke-width="50"/>
    <path d="M 884 168 L 946 470" stroke="#E8B896" stroke-width="50"/>
    <circle cx="584" cy="505" r="30"/>
    <circle cx="952" cy="505" r="30"/>
    <path d="M 722 430 L 708 820" stroke-width="76"/>
    <path d="M 814 430 L 828 820" stroke-width="76"/>
    <path d="M 722 430 L 708 820" stroke="#E8B896" stroke-width="64"/>
    <path d="M 814 430 L 828 820" stroke="#E8B896" stroke-width="64"/>
    <ellipse cx="690" cy="838" rx="46" ry="20"/>
    <ellipse cx="846" cy="838" rx="46" ry="20"/>
    <rect x="746" y="92" width="44" height="60" rx="10"/>
    <path d="M 666 146 L 870 146 Q 900 150 896 182 L 862 470 L 674 470 L 640 182 Q 636 150 666 146 Z"/>
    <path d="M 690 300 Q 768 318 846 300" fill="none" stroke-width="4"/>
    <ellipse cx="768" cy="52" rx="42" ry="52"/>
  </g>
</svg>
"""


def main():
    folder = os.path.join(ROOT, "body")
    os.makedirs(folder, exist_ok=True)
    for name, shape in PIECES.items():
        write_png(os.path.join(folder, name + ".png"), render(shape))
    with open(os.path.join(ROOT, "body_scheme.svg"), "w", encoding="utf-8") as f:
        f.write(SVG)


if __name__ == "__main__":
    main()
