"""Writes the editor's shadow image: black, opaque at the top row (v = 0) fading smoothly to clear at
the bottom row, the same across every column. The shadow helpers lay its v axis across each band
from the shadowed edge outwards.

  make_shadow_image.py OUT.png"""
import struct
import sys
import zlib

WIDTH, HEIGHT = 8, 64


def alpha(row):
    t = row / (HEIGHT - 1)
    return round(255 * (1.0 - t) ** 2)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


rows = b"".join(b"\x00" + bytes((0, 0, 0, alpha(row))) * WIDTH for row in range(HEIGHT))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
with open(sys.argv[1], "wb") as out:
    out.write(png)
