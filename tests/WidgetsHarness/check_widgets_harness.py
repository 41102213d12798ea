"""Runs the widgets harness in its GLFW window on a virtual display and reads the screen while it
draws. Mode "toolbar": the active toolbar button is the editor's accent colour (236, 158, 36).
Mode "images": the red image, the blue panel, the canvas darkened by the panel's shadow just below
it and clear of it further down, and the green image button show at the points the harness names.
Exit 77 without a display (scripts/test.sh runs the display tests under xvfb-run).

  check_widgets_harness.py HARNESS ICD [toolbar|images]"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ImGuiHarness"))
from screen_pixels import pixel_at, run_and_read, window_geometry  # noqa: E402

harness, icd = sys.argv[1], sys.argv[2]
mode = sys.argv[3] if len(sys.argv) > 3 else "toolbar"
POINT = re.compile(r"^(active toolbar button|image|panel|shadow|canvas|image button) at (\d+),(\d+)$")
LAST_POINT = "image button"
ACCENT = (236, 158, 36)
CANVAS = (220, 220, 220)
# Exact colours may differ by rounding in the blend and the sampler.
NEAR = 3

if not os.environ.get("DISPLAY"):
    print("skipped: needs a display")
    sys.exit(77)


def read_points(process, lines, pixels):
    """Reads the screen at every point the harness names, once it has named them all."""
    points = {}
    for line in process.stdout:
        lines.append(line)
        match = POINT.match(line.strip())
        if not match:
            continue
        points[match.group(1)] = (int(match.group(2)), int(match.group(3)))
        if match.group(1) == LAST_POINT and not pixels:
            geometry = window_geometry("^WidgetsHarness$")
            if geometry:
                x, y = int(geometry.get("X", 0)), int(geometry.get("Y", 0))
                pixels.update({name: pixel_at(x + px, y + py) for name, (px, py) in points.items()})


def near(pixel, expected):
    return pixel is not None and all(abs(a - b) <= NEAR for a, b in zip(pixel, expected))


with tempfile.TemporaryDirectory() as folder:
    env = dict(os.environ, TMPDIR=folder, VK_ICD_FILENAMES=icd)
    pixels = {}
    code, output = run_and_read([harness, "--frames=600"], env, read_points, pixels)

print(output[-2000:])
failures = []
if code != 0:
    failures.append("harness exited %d" % code)
expected = {"active toolbar button": ACCENT} if mode == "toolbar" else {
    "image": (255, 0, 0), "panel": (40, 90, 200), "canvas": CANVAS, "image button": (0, 200, 0)}
for name, colour in expected.items():
    print("%s pixel %s, expected %s" % (name, pixels.get(name), colour))
    if not near(pixels.get(name), colour):
        failures.append("%s pixel %s, expected %s" % (name, pixels.get(name), colour))
if mode == "images":
    # The shadow's gradient (0.6 x (1 - 3/20)^2 at 3 pixels) leaves about half the canvas.
    shadow = pixels.get("shadow")
    print("shadow pixel %s, expected a grey between 70 and 170" % (shadow,))
    if shadow is None or not all(70 <= value <= 170 for value in shadow) or max(shadow) - min(shadow) > NEAR:
        failures.append("shadow pixel %s, expected a grey between 70 and 170" % (shadow,))
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
