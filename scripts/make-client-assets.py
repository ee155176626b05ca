#!/usr/bin/env python3
"""Draws the chat client's four smileys and the notebook picture, and synthesises its two sounds.

Run once from the repository root; the outputs are committed under resources/client (the error
sound under resources/shared).
Only the standard library is used, so the files are reproducible byte for byte.
"""
import math
import os
import struct
import wave
import zlib

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
ROOT = os.path.join(RESOURCES, "client")

SIZE = 64
STROKE = 2.5  # half the stroke width, in pixels


def ring(x, y, cx, cy, r):
    return abs(math.hypot(x - cx, y - cy) - r) <= STROKE


def disc(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) <= r


def arc(x, y, cx, cy, r, lower):
    # Lower half of a ring for a smile, upper half for a frown, with round ends.
    if (y >= cy) == lower and abs(x - cx) <= r * 0.8:
        return ring(x, y, cx, cy, r)
    ex = cx + r * 0.8
    ey = cy + (1 if lower else -1) * r * 0.6
    return disc(x, y, cx - r * 0.8, ey, STROKE) or disc(x, y, ex, ey, STROKE)


def segment(x, y, x0, x1, cy):
    px = min(max(x, x0), x1)
    return math.hypot(x - px, y - cy) <= STROKE


def face(x, y):
    return ring(x, y, 32, 32, 28)


def left_eye(x, y):
    return disc(x, y, 23, 25, 4)


def right_eye(x, y):
    return disc(x, y, 41, 25, 4)


SMILEYS = {
    1: lambda x, y: face(x, y) or left_eye(x, y) or right_eye(x, y) or arc(x, y, 32, 34, 14, True),
    2: lambda x, y: face(x, y) or left_eye(x, y) or right_eye(x, y) or arc(x, y, 32, 54, 12, False),
    3: lambda x, y: face(x, y) or left_eye(x, y) or right_eye(x, y) or ring(x, y, 32, 44, 6),
    4: lambda x, y: face(x, y) or left_eye(x, y) or segment(x, y, 37, 45, 25)
    or arc(x, y, 32, 34, 14, True),
}


def render(shape):
    # 4x4 samples per pixel; a pixel is either fully black or fully transparent, because the
    # client turns every visible pixel into the opaque text colour anyway.
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter type None
        for px in range(SIZE):
            hits = sum(shape(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4)
                       for sx in range(4) for sy in range(4))
            row += bytes([0, 0, 0, 255]) if hits >= 8 else bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write_png(path, pixels, size=SIZE):
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(pixels, 9)) + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


NOTEBOOK_SIZE = 128
PAPER = (250, 226, 120)
COVER = (196, 120, 40)
INK = (60, 60, 90)
RING = (90, 90, 100)


def notebook(x, y):
    # A pad on a cover with ruled lines and a row of rings along the top; None is transparent.
    for i in range(5):
        cx = 30 + i * 17
        if math.hypot(x - cx, y - 20) <= 5 and not math.hypot(x - cx, y - 20) <= 2.5:
            return RING
    if 14 <= x <= 114 and 20 <= y <= 120:
        if x >= 20 and x <= 108 and y >= 26 and y <= 114:
            if any(abs(y - ly) <= 1.2 for ly in range(44, 110, 12)) and 30 <= x <= 100:
                return INK
            return PAPER
        return COVER
    return None


def render_colour(shape, size):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            colour = shape(px + 0.5, py + 0.5)
            row += bytes(colour + (255,)) if colour else bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


RATE = 22050


def tone(freqs, seconds, volume, fade, decay=0.0):
    n = int(RATE * seconds)
    fade_n = int(RATE * fade)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(2 * math.pi * f * t) * a for f, a in freqs)
        env = min(1.0, i / fade_n, (n - 1 - i) / fade_n) * math.exp(-decay * t)
        out.append(v * env * volume)
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix(base, extra, offset_seconds):
    start = int(RATE * offset_seconds)
    out = base + [0.0] * max(0, start + len(extra) - len(base))
    for i, v in enumerate(extra):
        out[start + i] += v
    return out


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767))))
                               for s in samples))


def main():
    pictures = os.path.join(ROOT, "PICTURES")
    sounds = os.path.join(ROOT, "SOUNDS")
    # The error sound is shared: the console and the game play it too.
    shared_sounds = os.path.join(RESOURCES, "shared", "SOUNDS")
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(sounds, exist_ok=True)
    for number, shape in SMILEYS.items():
        write_png(os.path.join(pictures, "smile_%d_black.png" % number), render(shape))
    # The notebook entry of the contact list, shown in its own colours.
    write_png(os.path.join(pictures, "Zametki.png"), render_colour(notebook, NOTEBOOK_SIZE), NOTEBOOK_SIZE)

    # Electrodes detached: two low beeps, with a little third harmonic so small speakers carry them.
    beep = tone([(220, 0.8), (660, 0.2)], 0.13, 0.5, 0.01)
    write_wav(os.path.join(shared_sounds, "error.wav"), beep + silence(0.08) + beep)

    # New message: a soft rising chime, two bell-like notes that ring into each other.
    low = tone([(880, 0.85), (1760, 0.15)], 0.30, 0.35, 0.008, decay=8.0)
    high = tone([(1318.5, 0.85), (2637, 0.15)], 0.35, 0.35, 0.008, decay=8.0)
    write_wav(os.path.join(sounds, "newmessage.wav"), mix(low, high, 0.12))


if __name__ == "__main__":
    main()
