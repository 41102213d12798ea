"""Runs SceneRendererHarness with no display under the validation gate: it exits 0 and writes the lit
cubes at 128 x 128 and 256 x 256 as PNGs of those sizes, each showing the scene (the three cubes'
colours in their thirds of the image, a lit floor below them). The lighting relations themselves are
checked by the GPU tests on the same scene (SceneRendererLitGpuTest)."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

harness = sys.argv[1]


def read_png(path):
    """RGBA8 rows of a PNG the harness wrote (no interlacing, colour type 6)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    offset, width, height, idat = 8, 0, 0, b""
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, "expected RGBA8"
        elif kind == b"IDAT":
            idat += body
        offset += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if filter_type == 1:
                line[x] = (line[x] + a) & 255
            elif filter_type == 2:
                line[x] = (line[x] + b) & 255
            elif filter_type == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif filter_type == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


failures = []
with tempfile.TemporaryDirectory() as folder:
    env = dict(os.environ, TMPDIR=folder, VORNA_VULKAN_VALIDATION="1")
    env.pop("DISPLAY", None)
    run = subprocess.run([harness, "--out=" + folder, "--sizes=128,256"], env=env, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        failures.append("exit status %d\n%s%s" % (run.returncode, run.stdout, run.stderr))
    for size in (128, 256):
        path = os.path.join(folder, "lit-cubes-%d.png" % size)
        if not os.path.exists(path):
            failures.append("%s was not written" % path)
            continue
        width, height, rows = read_png(path)
        if (width, height) != (size, size):
            failures.append("%s is %dx%d" % (path, width, height))
            continue
        # Along the cubes' row (just below the image's middle) red leads on the left third, green
        # on the right third; the floor under them is lit.
        row = rows[int(size * 0.55)]
        pixels = [tuple(row[x * 4:x * 4 + 3]) for x in range(size)]
        left = max(pixels[: size // 3], key=lambda p: p[0] - max(p[1], p[2]))
        right = max(pixels[2 * size // 3:], key=lambda p: p[1] - max(p[0], p[2]))
        if not left[0] > 2 * max(left[1], left[2]):
            failures.append("%d: no red cube on the left (%s)" % (size, left))
        if not right[1] > 2 * max(right[0], right[2]):
            failures.append("%d: no green cube on the right (%s)" % (size, right))
        floor = rows[int(size * 0.85)][size // 2 * 4:size // 2 * 4 + 3]
        if sum(floor) < 60:
            failures.append("%d: the floor below the cubes is dark (%s)" % (size, tuple(floor)))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("lit cubes written at 128 and 256")
