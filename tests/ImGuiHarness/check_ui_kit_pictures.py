"""Runs the ImGui harness with --ui-kit in its GLFW window on a virtual display and reads the window's
pixels while it draws: the start-up splash shows its picture (the accent band, the robot arm's base)
and a progress bar filled over its first half at progress 0.5; three stacked toasts show the
background colour of their types; an open asset picker beside a property group shows the group's
header, its last row's field, the picker's search field and its grey background. Skipped (77) without a display; scripts/test.sh runs the display
tests under xvfb-run.

  check_ui_kit_pictures.py HARNESS ICD [PICTURE...]   (all three when none is named)"""
import os
import re
import sys
import tempfile

from screen_pixels import region, run_and_read, window_geometry

harness, icd, chosen = sys.argv[1], sys.argv[2], sys.argv[3:]
CHECK = re.compile(r"^ui-kit check (\S+) (\d+) (\d+)$")
COLOUR = re.compile(r"^ui-kit colour (\S+) (\d+) (\d+) (\d+)$")
# How far a channel may stray from the colour the picture or the style gives.
TOLERANCE = 8
PICTURE = {"band": (38, 104, 196), "arm-base": (58, 70, 88)}
TOAST_BACKGROUNDS = {"info": (30, 30, 35), "warning": (50, 38, 12), "error": (65, 25, 25)}
# The fill may end a pixel or two off the exact half of the bar.
HALF_SLACK = 0.02

if not os.environ.get("DISPLAY"):
    print("skipped: needs a display (scripts/test.sh runs the display tests under xvfb-run)")
    sys.exit(77)


def near(pixel, colour):
    return pixel is not None and all(abs(a - b) <= TOLERANCE for a, b in zip(pixel, colour))


def read_picture(process, lines, found):
    """Once 100 frames are drawn, reads the points the harness named and the bar's middle row."""
    for line in process.stdout:
        lines.append(line)
        if match := CHECK.match(line.strip()):
            found.setdefault("points", {})[match.group(1)] = (int(match.group(2)), int(match.group(3)))
        if match := COLOUR.match(line.strip()):
            found.setdefault("colours", {})[match.group(1)] = tuple(int(match.group(i)) for i in range(2, 5))
        if "pixels" not in found and line.startswith("frames 1-100"):
            geometry = window_geometry("^ImGuiHarness$")
            x, y = int(geometry.get("X", 0)), int(geometry.get("Y", 0))
            points = found.get("points", {})
            found["pixels"] = {name: region(x + px, y + py, 1, 1).get((x + px, y + py)) for name, (px, py) in points.items()}
            if "bar-start" in points and "bar-end" in points:
                (left, row), (right, _) = points["bar-start"], points["bar-end"]
                pixels = region(x + left, y + row, right - left, 1)
                found["bar"] = [pixels.get((x + px, y + row)) for px in range(left, right)]


def run(picture):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TMPDIR=folder, VK_ICD_FILENAMES=icd, VORNA_VULKAN_VALIDATION="1")
        found = {}
        code, output = run_and_read([harness, "--window", "--ui-kit=" + picture, "--frames=300"], env, read_picture, found)
    return code, output, found


def check_splash(found):
    problems = []
    pixels = found.get("pixels", {})
    for name, colour in PICTURE.items():
        print("splash %-8s %s (expected %s)" % (name, pixels.get(name), colour))
        if not near(pixels.get(name), colour):
            problems.append("the splash picture's %s reads %s, expected %s" % (name, pixels.get(name), colour))
    fill = found.get("colours", {}).get("bar-fill")
    bar = found.get("bar", [])
    if not fill or not bar:
        return problems + ["no progress bar was read"]
    filled = [near(pixel, fill) for pixel in bar]
    share = sum(filled) / len(bar)
    first_unfilled = filled.index(False) if False in filled else len(bar)
    print("splash bar: %d of %d pixels filled (%.3f), fill ends at %d" % (sum(filled), len(bar), share, first_unfilled))
    if abs(share - 0.5) > HALF_SLACK or abs(first_unfilled / len(bar) - 0.5) > HALF_SLACK:
        problems.append("the bar at progress 0.5 is %.3f filled, ending at %d of %d" % (share, first_unfilled, len(bar)))
    return problems


def check_toasts(found):
    problems = []
    pixels = found.get("pixels", {})
    for name, colour in TOAST_BACKGROUNDS.items():
        print("toast %-8s %s (expected %s)" % (name, pixels.get(name), colour))
        if not near(pixels.get(name), colour):
            problems.append("the %s toast's box reads %s, expected %s" % (name, pixels.get(name), colour))
    tops = [found.get("points", {}).get(name, (0, 0))[1] for name in TOAST_BACKGROUNDS]
    if not tops[0] < tops[1] < tops[2]:
        problems.append("the toasts are not stacked top to bottom: %s" % tops)
    return problems


def check_pickers(found):
    """Every point the harness named reads the colour it printed under the same name."""
    problems = []
    pixels, colours = found.get("pixels", {}), found.get("colours", {})
    for name in ("header", "row", "search", "popup"):
        print("pickers %-7s %s (expected %s)" % (name, pixels.get(name), colours.get(name)))
        if name not in colours or not near(pixels.get(name), colours[name]):
            problems.append("the %s reads %s, expected %s" % (name, pixels.get(name), colours.get(name)))
    return problems


failures = []
for picture, check in (("splash", check_splash), ("toasts", check_toasts), ("pickers", check_pickers)):
    if chosen and picture not in chosen:
        continue
    code, output, found = run(picture)
    problems = ([] if code == 0 else ["the harness exited %d" % code]) + check(found)
    failures += ["%s: %s\n%s" % (picture, problem, output[-2000:]) for problem in problems]

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
