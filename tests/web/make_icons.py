#!/usr/bin/env python3
"""Draws the page's icons (a gun sight on dark olive) into web/icons/; run again after a change."""
import math
import os
import struct
import zlib

BG = (16, 20, 15)
RING = (242, 178, 51)
CROSS = (232, 228, 201)


def pixel(x, y, size, safe):
    # Coordinates from -1 to 1 over the drawn area; a maskable icon keeps to the inner 80 %.
    u = (2 * x + 1 - size) / size / safe
    v = (2 * y + 1 - size) / size / safe
    r = math.hypot(u, v)
    w = 2.5 / size / safe  # about a pixel and a half of smoothing
    ring = min(1.0, max(0.0, (0.07 + w - abs(r - 0.62)) / w))
    bar = 0.0
    for a, b in ((u, v), (v, u)):
        if abs(b) < 0.045 + w and 0.2 < abs(a) < 0.88:
            bar = max(bar, min(1.0, (0.045 + w - abs(b)) / w))
    dot = min(1.0, max(0.0, (0.07 + w - r) / w))
    col = list(BG)
    for colour, cover in ((RING, ring), (CROSS, bar), (RING, dot)):
        col = [round(c * (1 - cover) + n * cover) for c, n in zip(col, colour)]
    return col


def write_png(path, size, safe):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x, y, size, safe))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "icons")
write_png(os.path.join(here, "icon-192.png"), 192, 1.0)
write_png(os.path.join(here, "icon-512.png"), 512, 1.0)
write_png(os.path.join(here, "icon-maskable-512.png"), 512, 0.8)
