#!/usr/bin/env python3
"""Draws the memory game's card pictures and its two backgrounds.

Writes resources/shared/PICTURES/memory/F_<i>_<v>.svg (34 fruit) and A_<i>_<v>.svg (22 animals)
for the variants the board shows: 1 in colour, 3 in black and white. Every picture of a set
differs from the others by its outline (shape and how many there are), not only by colour,
so that the black-and-white cards stay apart. Also writes resources/client/PICTURES/BG1.png
and BG2.png.

Run from anywhere; only the standard library is used, so the output is the same every time.
"""
import colorsys
import math
import os
import struct
import zlib

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
ROOT = os.path.join(RESOURCES, "client", "PICTURES")
# The cards are shared: the console's picture calibration shows them too.
OUT = os.path.join(RESOURCES, "shared", "PICTURES", "memory")

INK = "#1A1A1A"


class Pen:
    """Colours of one variant: in black and white a fill becomes a grey of the same lightness."""

    def __init__(self, colour):
        self.colour = colour

    def fill(self, hex_colour):
        if self.colour:
            return hex_colour
        r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
        y = 0.299 * r + 0.587 * g + 0.114 * b
        # Lighten the greys so that black details stay visible on every fill.
        y = int(110 + y * 145 / 255)
        return "#%02X%02X%02X" % (y, y, y)


def hsl(h, s, l):
    r, g, b = colorsys.hls_to_rgb(h / 360.0, l, s)
    return "#%02X%02X%02X" % (int(r * 255), int(g * 255), int(b * 255))


def el(tag, **attrs):
    parts = []
    for k, v in attrs.items():
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = "%.1f" % v
        parts.append('%s="%s"' % (k, v))
    return "<%s %s/>" % (tag, " ".join(parts))


def circle(cx, cy, r, fill, stroke=INK, sw=3):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw)


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=3, rot=0):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=sw,
              transform="rotate(%d %.1f %.1f)" % (rot, cx, cy))


def path(d, fill, stroke=INK, sw=3):
    return el("path", d=d, fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin="round",
              stroke_linecap="round")


def poly(points, fill, stroke=INK, sw=3):
    return el("polygon", points=" ".join("%.1f,%.1f" % p for p in points), fill=fill, stroke=stroke,
              stroke_width=sw, stroke_linejoin="round")


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">\n'
            '<rect width="200" height="200" fill="#FFFFFF"/>\n' + "\n".join(body) + "\n</svg>\n")


# ---- Fruit: twelve outlines, each alone, as a pair or as three ----

LEAF = "#3C9A3C"


def leaf(x, y, s, pen, angle=-30):
    return ellipse(x + 9 * s, y, 10 * s, 4.5 * s, pen.fill(LEAF), sw=2, rot=angle)


def stem(x, y, s):
    return path("M%.1f %.1f q%.1f %.1f %.1f %.1f" % (x, y, 2 * s, -8 * s, 6 * s, -14 * s), "none", sw=3)


def f_apple(x, y, s, c, pen):
    d = ("M%.1f %.1f c%.1f %.1f %.1f %.1f %.1f %.1f c%.1f %.1f %.1f %.1f %.1f %.1f "
         "c%.1f %.1f %.1f %.1f %.1f %.1f c%.1f %.1f %.1f %.1f %.1f %.1f z") % (
        x, y - 22 * s,
        -10 * s, -8 * s, -34 * s, -6 * s, -32 * s, 18 * s,
        2 * s, 20 * s, 18 * s, 30 * s, 32 * s, 20 * s,
        14 * s, 10 * s, 30 * s, 0, 32 * s, -20 * s,
        2 * s, -24 * s, -22 * s, -26 * s, -32 * s, -18 * s)
    return [path(d, pen.fill(c)), stem(x, y - 22 * s, s), leaf(x + 4 * s, y - 30 * s, s, pen)]


def f_pear(x, y, s, c, pen):
    return [circle(x, y + 12 * s, 22 * s, pen.fill(c)),
            ellipse(x, y - 12 * s, 12 * s, 16 * s, pen.fill(c)),
            el("circle", cx=x, cy=y + 12 * s, r=20.5 * s, fill=pen.fill(c), stroke="none"),
            stem(x, y - 27 * s, s)]


def f_lemon(x, y, s, c, pen):
    d = "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f z" % (
        x - 34 * s, y, x, y - 44 * s, x + 34 * s, y, x, y + 44 * s, x - 34 * s, y)
    return [path(d, pen.fill(c))]


def f_banana(x, y, s, c, pen):
    d = ("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f z") % (
        x - 32 * s, y - 24 * s, x - 18 * s, y + 34 * s, x + 34 * s, y + 14 * s,
        x - 8 * s, y + 12 * s, x - 32 * s, y - 24 * s)
    return [path(d, pen.fill(c)), circle(x - 32 * s, y - 24 * s, 3 * s, INK, sw=1)]


def f_strawberry(x, y, s, c, pen):
    d = "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f z" % (
        x, y + 32 * s, x - 40 * s, y, x - 30 * s, y - 26 * s, x, y - 22 * s,
        x + 30 * s, y - 26 * s, x + 40 * s, y, x, y + 32 * s)
    out = [path(d, pen.fill(c))]
    for dx, dy in ((-12, -10), (0, -8), (12, -10), (-8, 4), (8, 4), (0, 16)):
        out.append(el("circle", cx=x + dx * s, cy=y + dy * s, r=2 * s, fill=INK))
    out.append(poly([(x - 16 * s, y - 26 * s), (x, y - 20 * s), (x + 16 * s, y - 26 * s), (x, y - 34 * s)],
                    pen.fill(LEAF), sw=2))
    return out


def f_grapes(x, y, s, c, pen):
    out = [stem(x, y - 30 * s, s)]
    for row, n in enumerate((3, 2, 1)):
        for i in range(n):
            out.append(circle(x + (i - (n - 1) / 2) * 16 * s, y - 18 * s + row * 15 * s, 9 * s, pen.fill(c), sw=2))
    return out


def f_watermelon(x, y, s, c, pen):
    out = [path("M%.1f %.1f A%.1f %.1f 0 0 0 %.1f %.1f z" % (x - 36 * s, y - 10 * s, 36 * s, 36 * s,
                                                          x + 36 * s, y - 10 * s), pen.fill(LEAF)),
           path("M%.1f %.1f A%.1f %.1f 0 0 0 %.1f %.1f z" % (x - 29 * s, y - 10 * s, 29 * s, 29 * s,
                                                          x + 29 * s, y - 10 * s), pen.fill(c), sw=2)]
    for dx, dy in ((-14, 0), (0, 6), (14, 0)):
        out.append(ellipse(x + dx * s, y + dy * s, 2.5 * s, 4 * s, INK, sw=0))
    return out


def chord(cx, cy, rx, ry, px, py, dx, dy):
    """The part of the line (px, py) + t (dx, dy) inside the ellipse, or None."""
    ax, ay = (px - cx) / rx, (py - cy) / ry
    bx, by = dx / rx, dy / ry
    a = bx * bx + by * by
    b = 2 * (ax * bx + ay * by)
    c = ax * ax + ay * ay - 1
    disc = b * b - 4 * a * c
    if disc <= 0:
        return None
    t0 = (-b - math.sqrt(disc)) / (2 * a)
    t1 = (-b + math.sqrt(disc)) / (2 * a)
    return "M%.1f %.1f L%.1f %.1f" % (px + t0 * dx, py + t0 * dy, px + t1 * dx, py + t1 * dy)


def f_pineapple(x, y, s, c, pen):
    cy, rx, ry = y + 8 * s, 20 * s, 28 * s
    out = [poly([(x - 12 * s, y - 18 * s), (x - 6 * s, y - 40 * s), (x, y - 22 * s), (x + 6 * s, y - 40 * s),
                 (x + 12 * s, y - 18 * s)], pen.fill(LEAF), sw=2),
           ellipse(x, cy, rx, ry, pen.fill(c))]
    # A criss-cross that stays inside the fruit.
    lines = []
    for k in range(-5, 6):
        for dx in (1, -1):
            seg = chord(x, cy, rx - 1.5, ry - 1.5, x + k * 11 * s, cy, dx * 0.6, 1)
            if seg:
                lines.append(seg)
    out.append(path(" ".join(lines), "none", sw=1.5))
    return out


def f_cherry(x, y, s, c, pen):
    return [path("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (x - 6 * s, y + 10 * s, x, y - 24 * s, x + 14 * s, y - 38 * s),
                 "none", sw=3),
            circle(x - 6 * s, y + 20 * s, 14 * s, pen.fill(c)),
            leaf(x + 12 * s, y - 38 * s, s, pen, angle=20)]


def f_star(x, y, s, c, pen):
    pts = []
    for i in range(10):
        r = (36 if i % 2 == 0 else 16) * s
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    return [poly(pts, pen.fill(c))]


def f_kiwi(x, y, s, c, pen):
    out = [circle(x, y, 32 * s, pen.fill("#8B5A2B")), circle(x, y, 26 * s, pen.fill(c), sw=2),
           circle(x, y, 8 * s, "#FFFFFF", sw=1.5)]
    for i in range(10):
        a = i * math.pi / 5
        out.append(el("circle", cx=x + 16 * s * math.cos(a), cy=y + 16 * s * math.sin(a), r=2 * s, fill=INK))
    return out


def f_bean(x, y, s, c, pen):
    d = "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f z" % (
        x - 30 * s, y - 6 * s, x - 30 * s, y - 36 * s, x + 30 * s, y - 36 * s, x + 30 * s, y,
        x + 30 * s, y + 30 * s, x - 10 * s, y + 34 * s, x - 10 * s, y + 10 * s,
        x - 10 * s, y + 2 * s, x - 30 * s, y + 14 * s, x - 30 * s, y - 6 * s)
    return [path(d, pen.fill(c))]


FRUIT_SHAPES = [f_apple, f_pear, f_lemon, f_banana, f_strawberry, f_grapes, f_watermelon, f_pineapple,
                f_cherry, f_star, f_kiwi, f_bean]

# Where the copies of a fruit stand, and their size.
ARRANGEMENTS = [
    [(100, 104, 1.9)],
    [(62, 92, 1.1), (138, 116, 1.1)],
    [(100, 58, 0.9), (58, 138, 0.9), (142, 138, 0.9)],
]


def fruit(index, pen):
    shape = FRUIT_SHAPES[index % len(FRUIT_SHAPES)]
    arrangement = ARRANGEMENTS[index // len(FRUIT_SHAPES)]
    colour = hsl((index * 137.5) % 360, 0.75, 0.5 + 0.1 * ((index // 3) % 2))
    body = []
    for x, y, s in arrangement:
        body += shape(x, y, s, colour, pen)
    return svg(body)


# ---- Animals: heads told apart by their ears, muzzle and markings ----

def eyes(x, y, s, big=False):
    r = (9 if big else 5) * s
    out = []
    for dx in (-14, 14):
        if big:
            out.append(circle(x + dx * s, y, r, "#FFFFFF", sw=2))
        out.append(el("circle", cx=x + dx * s, cy=y, r=(4 if big else 5) * s, fill=INK))
    return out


def animal(features, pen):
    name, head, ears, muzzle, mark, colour = features
    c = pen.fill(colour)
    x, y, s = 100, 108, 1.0
    back, front = [], []
    rx, ry = {"round": (52, 50), "wide": (62, 44), "tall": (42, 58), "small": (40, 38), "chin": (56, 50)}[head]
    if ears == "pointed":
        for k in (-1, 1):
            back.append(poly([(x + k * 44, y - 18), (x + k * 40, y - 76), (x + k * 8, y - 44)], c))
    elif ears == "round":
        for k in (-1, 1):
            back.append(circle(x + k * 40, y - 42, 16, c))
    elif ears == "big_round":
        for k in (-1, 1):
            back.append(circle(x + k * 42, y - 40, 28, c))
            back.append(circle(x + k * 42, y - 40, 16, pen.fill("#F4A6B8"), sw=2))
    elif ears == "long":
        for k in (-1, 1):
            back.append(ellipse(x + k * 18, y - 78, 12, 40, c, rot=k * 8))
    elif ears == "floppy":
        for k in (-1, 1):
            front.append(ellipse(x + k * 50, y - 4, 14, 34, pen.fill("#6B4226"), rot=-k * 15))
    elif ears == "side":
        for k in (-1, 1):
            back.append(ellipse(x + k * 62, y, 30, 40, c))
    elif ears == "horns":
        for k in (-1, 1):
            back.append(path("M%d %d q%d %d %d %d" % (x + k * 30, y - 36, k * 20, -10, k * 34, -40), "none", sw=7))
            back.append(ellipse(x + k * 62, y - 20, 16, 8, c, rot=k * 20))
    elif ears == "tufts":
        for k in (-1, 1):
            back.append(poly([(x + k * 18, y - 44), (x + k * 46, y - 74), (x + k * 44, y - 28)], c))
    elif ears == "antlers":
        for k in (-1, 1):
            back.append(path("M%d %d l%d %d l%d %d M%d %d l%d %d M%d %d l%d %d" % (
                x + k * 20, y - 44, k * 14, -34, k * 20, -20, x + k * 34, y - 78, k * -10, -14,
                x + k * 30, y - 64, k * 20, -4), "none", sw=6))
            back.append(poly([(x + k * 44, y - 20), (x + k * 54, y - 50), (x + k * 24, y - 40)], c))
    elif ears == "ossicones":
        for k in (-1, 1):
            back.append(path("M%d %d l%d %d" % (x + k * 14, y - 50, k * 4, -30), "none", sw=6))
            back.append(circle(x + k * 18, y - 82, 7, pen.fill("#6B4226")))
    elif ears == "mane":
        for i in range(14):
            a = i * 2 * math.pi / 14
            back.append(circle(x + 60 * math.cos(a), y + 58 * math.sin(a), 20, pen.fill("#B5651D")))
    elif ears == "wool":
        for i in range(12):
            a = i * 2 * math.pi / 12
            back.append(circle(x + 52 * math.cos(a), y - 8 + 48 * math.sin(a), 18, "#FFFFFF", sw=2))
    elif ears == "bulging":
        for k in (-1, 1):
            back.append(circle(x + k * 28, y - 40, 20, c))
    elif ears == "fin":
        back.append(poly([(x + 40, y), (x + 90, y - 34), (x + 90, y + 34)], c))
        back.append(poly([(x - 20, y - 36), (x + 10, y - 64), (x + 20, y - 34)], c))

    if head == "chin":
        # Broad at the ears, narrowing to a pointed chin.
        body = [path("M%d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d z" % (
            x - 58, y - 34, x, y - 62, x + 58, y - 34, x + 44, y + 20, x, y + 56, x - 44, y + 20, x - 58, y - 34), c)]
    else:
        body = [ellipse(x, y, rx, ry, c)]

    if mark == "patches":
        for k in (-1, 1):
            body.append(ellipse(x + k * 16, y - 8, 13, 16, INK, sw=0, rot=k * -25))
    elif mark == "stripes":
        for k in (-1, 1):
            for dy in (-30, -16):
                body.append(path("M%d %d l%d %d" % (x + k * 52, y + dy, -k * 16, 4), "none", sw=5))
        body.append(path("M%d %d l0 18" % (x, y - 48), "none", sw=5))
    elif mark == "spots":
        for dx, dy in ((-30, -24), (28, -28), (-36, 14), (34, 10)):
            body.append(circle(x + dx, y + dy, 8, pen.fill("#6B4226"), sw=0))
    elif mark == "face":
        body.append(ellipse(x, y + 6, 36, 34, pen.fill("#F1C7A0"), sw=2))
    elif mark == "belly":
        body.append(ellipse(x, y + 18, 28, 34, "#FFFFFF", sw=2))
    elif mark == "blaze":
        body.append(path("M%d %d l0 60" % (x, y - 54), "none", stroke="#FFFFFF", sw=10))
    elif mark == "cheeks":
        for k in (-1, 1):
            body.append(ellipse(x + k * 22, y + 24, 20, 14, "#FFFFFF", sw=0))
    elif mark == "shell":
        body.append(path("M%d %d l20 -20 l20 20 l-20 20 z M%d %d l20 -20 l20 20 l-20 20 z" % (
            x - 40, y, x, y), "none", sw=3))

    big = mark in ("owl", "frog") or name in ("owl", "frog", "fish")
    ey = y - (28 if name == "frog" else 12)
    if name == "frog":
        body += [circle(x + k * 28, y - 40, 10, "#FFFFFF", sw=2) for k in (-1, 1)]
        body += [el("circle", cx=x + k * 28, cy=y - 40, r=5, fill=INK) for k in (-1, 1)]
    elif name == "fish":
        body += [circle(x - 30, y - 8, 9, "#FFFFFF", sw=2), el("circle", cx=x - 30, cy=y - 8, r=4, fill=INK)]
    else:
        body += eyes(x, ey, s, big=big)

    my = y + 20
    if muzzle == "whiskers":
        body.append(poly([(x - 7, my - 6), (x + 7, my - 6), (x, my + 2)], pen.fill("#E0607E"), sw=2))
        for k in (-1, 1):
            for dy in (-6, 4):
                body.append(path("M%d %d l%d %d" % (x + k * 12, my, k * 40, dy), "none", sw=2))
    elif muzzle == "dognose":
        body.append(ellipse(x, my - 2, 12, 8, INK, sw=0))
        body.append(path("M%d %d q10 12 20 0 M%d %d q-10 12 -20 0" % (x, my + 6, x, my + 6), "none", sw=2))
    elif muzzle == "snout":
        body.append(ellipse(x, my + 4, 20, 14, pen.fill("#E8D3B0"), sw=2))
        body.append(ellipse(x, my - 2, 8, 5, INK, sw=0))
    elif muzzle == "pig":
        body.append(ellipse(x, my + 4, 18, 13, pen.fill("#F4A6B8"), sw=3))
        for k in (-1, 1):
            body.append(ellipse(x + k * 6, my + 4, 3, 5, INK, sw=0))
    elif muzzle == "beak":
        body.append(poly([(x - 12, my - 8), (x + 12, my - 8), (x, my + 12)], pen.fill("#F2A900")))
    elif muzzle == "smile":
        body.append(path("M%d %d q40 26 80 0" % (x - 40, my), "none", sw=4))
    elif muzzle == "trunk":
        body.append(path("M%d %d q-4 40 -26 50" % (x, my - 6), "none", sw=14))
        body.append(path("M%d %d q-4 40 -26 50" % (x, my - 6), "none", stroke=c, sw=8))
    elif muzzle == "long":
        body.append(ellipse(x, my + 18, 26, 20, pen.fill("#E8D3B0"), sw=2))
        for k in (-1, 1):
            body.append(ellipse(x + k * 10, my + 20, 3, 5, INK, sw=0))
    elif muzzle == "mouth":
        body.append(path("M%d %d l14 6 l-14 6" % (x - 58, my - 28), "none", sw=3))
    return svg(back + body + front)


ANIMALS = [
    ("cat", "round", "pointed", "whiskers", "", "#F0A040"),
    ("dog", "round", "floppy", "dognose", "", "#D9B27C"),
    ("rabbit", "tall", "long", "whiskers", "", "#D8D8D8"),
    ("bear", "round", "round", "snout", "", "#8B5A2B"),
    ("pig", "wide", "pointed", "pig", "", "#F7B8C8"),
    ("cow", "wide", "horns", "pig", "spots", "#FFFFFF"),
    ("mouse", "small", "big_round", "whiskers", "", "#9E9E9E"),
    ("fox", "chin", "pointed", "dognose", "cheeks", "#E8662A"),
    ("lion", "round", "mane", "snout", "", "#F2C14E"),
    ("owl", "round", "tufts", "beak", "", "#A0785A"),
    ("frog", "wide", "bulging", "smile", "", "#5DBB46"),
    ("elephant", "round", "side", "trunk", "", "#A7A9B8"),
    ("monkey", "round", "side", "smile", "face", "#7A4E2D"),
    ("panda", "round", "round", "snout", "patches", "#FFFFFF"),
    ("sheep", "small", "wool", "snout", "", "#EDE6D6"),
    ("chick", "small", "", "beak", "", "#FFE033"),
    ("penguin", "tall", "", "beak", "belly", "#2E3A4F"),
    ("tiger", "round", "round", "whiskers", "stripes", "#F28C28"),
    ("giraffe", "tall", "ossicones", "long", "spots", "#F2C14E"),
    ("horse", "tall", "pointed", "long", "blaze", "#8B4513"),
    ("deer", "round", "antlers", "dognose", "", "#B07A4A"),
    ("fish", "wide", "fin", "mouth", "", "#3FA7D6"),
]


def write_png(path, width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def background(top, bottom, dots):
    """A soft vertical gradient with faint round spots: calm behind the cells and tables."""
    w, h = 480, 270
    spots = [((i * 97) % w, (i * 53) % h, 18 + (i * 7) % 22) for i in range(dots)]

    def pixel(x, y):
        t = y / (h - 1)
        c = [top[k] + (bottom[k] - top[k]) * t for k in range(3)]
        for sx, sy, r in spots:
            if (x - sx) ** 2 + (y - sy) ** 2 < r * r:
                c = [v + (255 - v) * 0.12 for v in c]
                break
        return [int(v) for v in c]

    return w, h, pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    for colour, variant in ((True, 1), (False, 3)):
        pen = Pen(colour)
        for i in range(34):
            with open(os.path.join(OUT, "F_%d_%d.svg" % (i + 1, variant)), "w") as f:
                f.write(fruit(i, pen))
        for i, features in enumerate(ANIMALS):
            with open(os.path.join(OUT, "A_%d_%d.svg" % (i + 1, variant)), "w") as f:
                f.write(animal(features, pen))
    write_png(os.path.join(ROOT, "BG1.png"), *background((0x94, 0xB2, 0xD6), (0x4E, 0x73, 0xA8), 14))
    write_png(os.path.join(ROOT, "BG2.png"), *background((0xA8, 0xC8, 0xA0), (0x5A, 0x86, 0x6E), 14))


if __name__ == "__main__":
    main()
