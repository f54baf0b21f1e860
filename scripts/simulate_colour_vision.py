#!/usr/bin/env python3
"""Shows a screenshot as a player with a colour-vision condition sees it.

    scripts/simulate_colour_vision.py IN.png OUT.png protanopia|deuteranopia|tritanopia

Full-severity dichromacy simulation in linear RGB (the matrices of Machado, Oliveira and
Fernandes, 2009; the same ones the palette tests use). Reads and writes 8-bit RGB or RGBA PNGs
with the standard library only.
"""
import struct
import sys
import zlib

MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, channels, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", width, height, 8, 2 if channels == 3 else 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 6))
                + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in MATRICES:
        sys.exit(__doc__)
    m = MATRICES[sys.argv[3]]
    to_lin = [(v / 255 / 12.92) if v / 255 <= 0.04045 else ((v / 255 + 0.055) / 1.055) ** 2.4
              for v in range(256)]
    steps = 4096
    to_srgb = [round(255 * ((x / steps) * 12.92 if x / steps <= 0.0031308 else
                            1.055 * (x / steps) ** (1 / 2.4) - 0.055)) for x in range(steps + 1)]
    width, height, channels, rows = read_png(sys.argv[1])
    cache = {}
    for line in rows:
        for i in range(0, width * channels, channels):
            key = (line[i], line[i + 1], line[i + 2])
            out = cache.get(key)
            if out is None:
                r, g, b = to_lin[key[0]], to_lin[key[1]], to_lin[key[2]]
                out = tuple(to_srgb[min(steps, max(0, int((row[0] * r + row[1] * g + row[2] * b)
                                                          * steps + 0.5)))] for row in m)
                cache[key] = out
            line[i], line[i + 1], line[i + 2] = out
    write_png(sys.argv[2], width, height, channels, rows)


if __name__ == "__main__":
    main()
