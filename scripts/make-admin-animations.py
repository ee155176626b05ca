#!/usr/bin/env python3
"""Draws the console's two remaining pictures under resources/admin/PICTURES:

- pie.gif: the update dialog's waiting animation, a pie of eight sectors whose lit sector turns
  clockwise, 96 x 96, eight frames of 100 ms, looping;
- space.png: the chat preview's flash picture, a space-bar sign (an open bracket) on a
  transparent ground, 128 x 128.

Run once from the repository root; the outputs are committed. Only the standard library is
used, so the files are reproducible byte for byte.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "admin", "PICTURES")


def png(size, pixel):
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def space_pixel(x, y):
    size = 128
    ink = (40, 40, 40, 255)
    # A bracket open at the top: two uprights joined by a bar, as on a keyboard's space key.
    left, right, top, bottom, stroke = 20, size - 20, 56, 88, 10
    on_bar = left <= x < right and bottom - stroke <= y < bottom
    on_upright = top <= y < bottom and (left <= x < left + stroke or right - stroke <= x < right)
    return ink if on_bar or on_upright else (0, 0, 0, 0)


def lzw(indices, min_code_size):
    """GIF's variable-length LZW, packed least significant bit first."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    next_code, width = end + 1, min_code_size + 1
    out, acc, bits = bytearray(), 0, 0

    def emit(code):
        nonlocal acc, bits
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    emit(clear)
    word = b""
    for index in indices:
        candidate = word + bytes([index])
        if candidate in table:
            word = candidate
            continue
        emit(table[word])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            next_code, width = end + 1, min_code_size + 1
        word = bytes([index])
    emit(table[word])
    emit(end)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    return b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255)) + b"\x00"


def pie_frame(size, lit):
    # Palette: 0 ground (transparent), 1 dim sector, 2 lit sector.
    c, radius, pixels = (size - 1) / 2, size / 2 - 4, []
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - c, y - c)
            if r > radius or r < radius * 0.35:
                pixels.append(0)
                continue
            angle = math.degrees(math.atan2(x - c, c - y)) % 360
            sector = int(angle // 45)
            # A thin gap between sectors keeps them apart.
            if angle % 45 < 4:
                pixels.append(0)
            else:
                pixels.append(2 if sector == lit else 1)
    return pixels


def pie_gif(size=96, frames=8):
    palette = bytes([255, 255, 255, 190, 200, 215, 40, 110, 200, 0, 0, 0])
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", size, size, 0xF1, 0, 0) + palette)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for lit in range(frames):
        # 100 ms per frame, the ground transparent, each frame replacing the last.
        out += b"\x21\xF9\x04" + bytes([0x09]) + struct.pack("<H", 10) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        out += b"\x02" + sub_blocks(lzw(pie_frame(size, lit), 2))
    out += b"\x3B"
    return bytes(out)


os.makedirs(OUT, exist_ok=True)
with open(os.path.join(OUT, "space.png"), "wb") as f:
    f.write(png(128, space_pixel))
with open(os.path.join(OUT, "pie.gif"), "wb") as f:
    f.write(pie_gif())
