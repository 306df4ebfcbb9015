#!/usr/bin/env python3
"""Writes app_icon.ico: a white "Q" on a teal tile, as ten images (256x256 at 32 bits, and
48x48, 32x32, 16x16 each at 4, 8 and 32 bits). Standard library only; run it again after
changing the drawing."""
import struct
import zlib
from pathlib import Path

TEAL = (15, 118, 110)
WHITE = (255, 255, 255)
SUPERSAMPLE = 4


def coverage(size):
    """Per pixel: (tile coverage, glyph coverage), each 0..1, from supersampled shapes."""
    n = size * SUPERSAMPLE
    radius = 0.18 * n
    cx, cy = 0.47 * n, 0.47 * n
    outer, inner = 0.30 * n, 0.19 * n
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            tile = glyph = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    px = x * SUPERSAMPLE + sx + 0.5
                    py = y * SUPERSAMPLE + sy + 0.5
                    # Rounded square tile.
                    dx = max(radius - px, 0, px - (n - radius))
                    dy = max(radius - py, 0, py - (n - radius))
                    if dx * dx + dy * dy > radius * radius:
                        continue
                    tile += 1
                    d2 = (px - cx) ** 2 + (py - cy) ** 2
                    ring = inner * inner <= d2 <= outer * outer
                    # The tail: a bar running down-right from the ring.
                    t = ((px - cx) + (py - cy)) / 2
                    off = abs((px - cx) - (py - cy)) / 1.414
                    tail = 0.12 * n < t < 0.36 * n and off < 0.06 * n
                    if ring or tail:
                        glyph += 1
            total = SUPERSAMPLE * SUPERSAMPLE
            row.append((tile / total, glyph / total))
        out.append(row)
    return out


def rgba(size):
    pixels = []
    for row in coverage(size):
        out = []
        for tile, glyph in row:
            g = glyph / tile if tile else 0
            colour = tuple(round(TEAL[i] * (1 - g) + WHITE[i] * g) for i in range(3))
            out.append(colour + (round(255 * tile),))
        pixels.append(out)
    return pixels


def png(pixels):
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def and_mask(pixels):
    size = len(pixels)
    stride = ((size + 31) // 32) * 4
    out = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bits
    return bytes(out)


def dib(pixels, bits):
    size = len(pixels)
    palette_size = {4: 16, 8: 256, 32: 0}[bits]
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0,
                         palette_size, 0)
    body = bytearray()
    if bits == 32:
        for row in reversed(pixels):
            for r, g, b, a in row:
                body += bytes((b, g, r, a))
        return header + bytes(body) + and_mask(pixels)
    # Palette images: teal, white and black, chosen per pixel by the glyph's share.
    palette = [TEAL, WHITE, (0, 0, 0)] + [(0, 0, 0)] * (palette_size - 3)
    body += b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    stride = ((size * bits + 31) // 32) * 4
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, (r, g, b, a) in enumerate(row):
            index = 1 if r > (TEAL[0] + WHITE[0]) / 2 else 0
            if bits == 8:
                line[x] = index
            else:
                line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        body += line
    return header + bytes(body) + and_mask(pixels)


def main():
    images = [(256, 32, png(rgba(256)))]
    for size in (48, 32, 16):
        pixels = rgba(size)
        for bits in (4, 8, 32):
            images.append((size, bits, dib(pixels, bits)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for size, bits, blob in images:
        colours = 16 if bits == 4 else 0
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits,
                                 len(blob), offset + len(data))
        data += blob
    Path(__file__).with_name("app_icon.ico").write_bytes(directory + data)


if __name__ == "__main__":
    main()
