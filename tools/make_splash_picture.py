"""Writes the editor's 960 x 480 start-up picture: a light backdrop with an accent band along the top,
a floor grid running to the horizon on the right and a robot arm standing on it. The left side stays
light and plain: the splash writes its title, version and status there in dark text.

  make_splash_picture.py OUT.png [OUT.cpp]   (the .cpp compiles the PNG's bytes into the program)"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_image import write_png  # noqa: E402

WIDTH, HEIGHT = 960, 480
ACCENT = (38, 104, 196)
LINK = (58, 70, 88)
GRID = (160, 174, 196)
BAND = 6
HORIZON = 250
VANISHING_X = 700
ROWS = 3  # floor rows between the bottom edge and the horizon's first row


def backdrop(y):
    t = y / (HEIGHT - 1)
    top, bottom = (244, 246, 249), (218, 225, 235)
    return [round(a + (b - a) * t) for a, b in zip(top, bottom)]


def blend(pixel, colour, amount):
    for i in range(3):
        pixel[i] = round(pixel[i] + (colour[i] - pixel[i]) * amount)


def coverage(distance, radius):
    """How much of a pixel a shape covers at this distance from its centre line (1-pixel soft edge)."""
    return max(0.0, min(1.0, radius - distance + 0.5))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def grid_amount(x, y):
    """The floor grid below the horizon on the right, fading towards the horizon and the left."""
    if y <= HORIZON or x < 420:
        return 0.0
    depth = (y - HORIZON) / (HEIGHT - HORIZON)
    # Rays from the vanishing point, evenly spaced where they meet the bottom row.
    spread = (x - VANISHING_X) / depth
    ray = abs(spread / 70.0 - round(spread / 70.0)) * 70.0 * depth
    # Rows evenly spaced on the floor, so closer together towards the horizon.
    nearest = max(1, round(ROWS / depth))
    row = abs(depth - ROWS / nearest) * (HEIGHT - HORIZON)
    line = max(coverage(ray, 0.6), coverage(row, 0.6) if nearest <= 24 else 0.0)
    fade = min(1.0, depth * 2.5) * min(1.0, (x - 420) / 120.0)
    return line * fade * 0.8


# The arm: base, shoulder, elbow, wrist and the two gripper fingers.
BASE = (680, 420)
JOINTS = [(680, 380), (680, 300), (792, 226), (862, 262)]
FINGERS = [((862, 262), (884, 296)), ((862, 262), (898, 270))]
LINKS = list(zip(JOINTS, JOINTS[1:])) + FINGERS


def arm(pixel, x, y):
    if abs(x - BASE[0]) <= 46 and BASE[1] - 40 <= y <= BASE[1]:
        blend(pixel, LINK, 1.0)
    for (ax, ay), (bx, by) in LINKS:
        if min(ax, bx) - 14 <= x <= max(ax, bx) + 14 and min(ay, by) - 14 <= y <= max(ay, by) + 14:
            width = 5 if ((ax, ay), (bx, by)) in FINGERS else 9
            blend(pixel, LINK, coverage(segment_distance(x, y, ax, ay, bx, by), width))
    for jx, jy in JOINTS[1:]:
        if abs(x - jx) <= 16 and abs(y - jy) <= 16:
            distance = math.hypot(x - jx, y - jy)
            blend(pixel, ACCENT, coverage(distance, 13))
            blend(pixel, (244, 246, 249), coverage(distance, 5))


def row(y):
    out = bytearray()
    for x in range(WIDTH):
        pixel = backdrop(y)
        if y < BAND:
            pixel = list(ACCENT)
        else:
            blend(pixel, GRID, grid_amount(x, y))
            arm(pixel, x, y)
        out += bytes(pixel)
    return out


def write_cpp(path, png):
    lines = ",\n".join("\t" + ",".join(str(byte) for byte in png[i:i + 32]) for i in range(0, len(png), 32))
    with open(path, "w") as out:
        out.write("// Written by tools/make_splash_picture.py: the splash picture's PNG file.\n"
                  "#include \"Vorna/ImGui/SplashPicture.h\"\n\nnamespace Vorna {\n\nnamespace {\n\n"
                  "constexpr uint8_t k_Png[] = {\n" + lines + "\n};\n\n} // namespace\n\n"
                  "std::span<const uint8_t> GetSplashPicturePng()\n{\n\treturn k_Png;\n}\n\n} // namespace Vorna\n")


if __name__ == "__main__":
    write_png(sys.argv[1], WIDTH, HEIGHT, (row(y) for y in range(HEIGHT)), 3)
    if len(sys.argv) > 2:
        with open(sys.argv[1], "rb") as picture:
            write_cpp(sys.argv[2], picture.read())
