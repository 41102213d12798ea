"""Writes the editor's shadow image: black, opaque at the top row (v = 0) fading smoothly to clear at
the bottom row, the same across every column. The shadow helpers lay its v axis across each band
from the shadowed edge outwards.

  make_shadow_image.py OUT.png"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_image import write_png  # noqa: E402

WIDTH, HEIGHT = 8, 64


def alpha(row):
    t = row / (HEIGHT - 1)
    return round(255 * (1.0 - t) ** 2)


write_png(sys.argv[1], WIDTH, HEIGHT, (bytes((0, 0, 0, alpha(row))) * WIDTH for row in range(HEIGHT)), 4)
