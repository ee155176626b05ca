#!/usr/bin/env python3
"""Draws the training game's sixteen animal cells.

Writes resources/game/PICTURES/SVG/animals-NN_1.svg (the still picture) and
resources/game/PICTURES/GIF/animals-NN.gif (a two-frame bounce shown while the cell is the
target), NN = 01..16. Each animal is a simple figure of its own colour, body shape and ears or
horns, so that the sixteen stay apart at 110 px.

Run from anywhere; only the standard library is used, so the output is the same every time.
"""
import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "game", "PICTURES")
SIZE = 110
INK = (26, 26, 26)
WHITE = (255, 255, 255)


def regular(cx, cy, r, n, turn=0.0):
    return [(cx + r * math.cos(turn + 2 * math.pi * k / n), cy + r * math.sin(turn + 2 * math.pi * k / n))
            for k in range(n)]


def star(cx, cy, r, n):
    pts = []
    for k in range(2 * n):
        rr = r if k % 2 == 0 else r * 0.5
        a = -math.pi / 2 + math.pi * k / n
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


# Ears (or horns, or antennae) of each kind, as shapes on a head at (50, 55) of radius 28.
def ears(kind):
    if kind == "round":
        return [("circle", (28, 30, 11)), ("circle", (72, 30, 11))]
    if kind == "pointed":
        return [("poly", [(26, 40), (30, 12), (44, 30)]), ("poly", [(74, 40), (70, 12), (56, 30)])]
    if kind == "long":
        return [("poly", [(36, 32), (32, 2), (44, 2), (46, 30)]), ("poly", [(64, 32), (68, 2), (56, 2), (54, 30)])]
    if kind == "horns":
        return [("poly", [(30, 34), (14, 10), (38, 28)]), ("poly", [(70, 34), (86, 10), (62, 28)])]
    if kind == "antennae":
        return [("poly", [(40, 30), (30, 6), (34, 6), (44, 30)]), ("poly", [(60, 30), (70, 6), (66, 6), (56, 30)]),
                ("circle", (32, 6, 5)), ("circle", (68, 6, 5))]
    if kind == "floppy":
        return [("poly", [(24, 40), (12, 74), (26, 70), (34, 42)]), ("poly", [(76, 40), (88, 74), (74, 70), (66, 42)])]
    return []


# name, colour, head shape, ears
ANIMALS = [
    ("cat", (232, 150, 60), "circle", "pointed"),
    ("dog", (150, 100, 60), "circle", "floppy"),
    ("rabbit", (200, 200, 210), "circle", "long"),
    ("bear", (120, 70, 40), "circle", "round"),
    ("cow", (240, 240, 240), "square", "horns"),
    ("mouse", (160, 160, 170), "triangle", "round"),
    ("frog", (80, 180, 70), "wide", ""),
    ("bee", (250, 210, 40), "circle", "antennae"),
    ("fox", (230, 100, 30), "triangle", "pointed"),
    ("pig", (250, 170, 190), "wide", "pointed"),
    ("owl", (140, 110, 80), "hexagon", "pointed"),
    ("fish", (60, 140, 230), "diamond", ""),
    ("goat", (210, 200, 170), "square", "long"),
    ("ladybird", (220, 40, 40), "wide", "antennae"),
    ("hedgehog", (110, 90, 70), "star", ""),
    ("sheep", (245, 245, 230), "flower", "floppy"),
]


def head(shape):
    if shape == "circle":
        return [("circle", (50, 56, 30))]
    if shape == "square":
        return [("poly", [(22, 28), (78, 28), (78, 86), (22, 86)])]
    if shape == "triangle":
        return [("poly", [(18, 30), (82, 30), (50, 92)])]
    if shape == "wide":
        return [("ellipse", (50, 58, 38, 26))]
    if shape == "hexagon":
        return [("poly", regular(50, 58, 32, 6))]
    if shape == "diamond":
        return [("poly", [(50, 20), (88, 58), (50, 96), (12, 58)])]
    if shape == "star":
        return [("poly", star(50, 58, 40, 9))]
    if shape == "flower":
        return [("circle", (50 + 20 * math.cos(a), 58 + 20 * math.sin(a), 14)) for a in
                [2 * math.pi * k / 8 for k in range(8)]] + [("circle", (50, 58, 22))]
    raise ValueError(shape)


def figure(index):
    _, colour, shape, ear = ANIMALS[index]
    body = [(s, colour) for s in ears(ear) + head(shape)]
    eyes = [(("circle", (40, 52, 6)), WHITE), (("circle", (60, 52, 6)), WHITE),
            (("circle", (40, 53, 3)), INK), (("circle", (60, 53, 3)), INK), (("circle", (50, 66, 3)), INK)]
    return body + eyes


def moved(shape, dy):
    kind, data = shape
    if kind == "poly":
        return kind, [(x, y + dy) for x, y in data]
    if kind == "circle":
        return kind, (data[0], data[1] + dy, data[2])
    return kind, (data[0], data[1] + dy, data[2], data[3])


def svg(index):
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="110" height="110" viewBox="0 0 100 100">']
    for (kind, data), colour in figure(index):
        fill = "#%02X%02X%02X" % colour
        stroke = 'stroke="#1A1A1A" stroke-width="1.5"' if colour not in (WHITE, INK) else ""
        if kind == "circle":
            parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" %s/>' % (data[0], data[1], data[2], fill, stroke))
        elif kind == "ellipse":
            parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" %s/>' % (*data, fill, stroke))
        else:
            pts = " ".join("%.1f,%.1f" % p for p in data)
            parts.append('<polygon points="%s" fill="%s" %s/>' % (pts, fill, stroke))
    parts.append("</svg>\n")
    return "\n".join(parts)


def inside(kind, data, x, y):
    if kind == "circle":
        return (x - data[0]) ** 2 + (y - data[1]) ** 2 <= data[2] ** 2
    if kind == "ellipse":
        return ((x - data[0]) / data[2]) ** 2 + ((y - data[1]) / data[3]) ** 2 <= 1
    hit = False
    n = len(data)
    for i in range(n):
        (x1, y1), (x2, y2) = data[i], data[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def raster(shapes, palette):
    pixels = []
    for py in range(SIZE):
        for px in range(SIZE):
            x, y = (px + 0.5) * 100 / SIZE, (py + 0.5) * 100 / SIZE
            colour = 0  # transparent
            for (kind, data), c in shapes:
                if inside(kind, data, x, y):
                    colour = palette.index(c)
            pixels.append(colour)
    return pixels


def lzw(pixels):
    """8-colour image data without compression: a clear code before every six pixels keeps
    the code size at 4 bits."""
    codes = []
    for i, p in enumerate(pixels):
        if i % 6 == 0:
            codes.append(8)
        codes.append(p)
    codes.append(9)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += 4
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    blocks = bytearray([3])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def gif(index):
    shapes = figure(index)
    palette = [(148, 178, 214)]
    for _, c in shapes:
        if c not in palette:
            palette.append(c)
    assert len(palette) <= 8
    while len(palette) < 8:
        palette.append((0, 0, 0))
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", SIZE, SIZE, 0xF2, 0, 0))
    for c in palette:
        data += bytes(c)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for dy in (0, -8):
        frame = [(moved(s, dy), c) for s, c in shapes]
        data += b"\x21\xF9\x04\x05" + struct.pack("<H", 30) + b"\x00\x00"  # 0.3 s, colour 0 transparent
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        data += lzw(raster(frame, palette))
    data += b"\x3B"
    return bytes(data)


def main():
    os.makedirs(os.path.join(ROOT, "SVG"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "GIF"), exist_ok=True)
    for i in range(len(ANIMALS)):
        with open(os.path.join(ROOT, "SVG", "animals-%02d_1.svg" % (i + 1)), "w") as f:
            f.write(svg(i))
        with open(os.path.join(ROOT, "GIF", "animals-%02d.gif" % (i + 1)), "wb") as f:
            f.write(gif(i))


if __name__ == "__main__":
    main()
