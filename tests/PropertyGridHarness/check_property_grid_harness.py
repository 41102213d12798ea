"""Runs the property-grid harness on a virtual display (ImGui platform windows on) and reads the
screen while it draws, in its two phases:

  1. With the mouse held on the Mass drag row, the point the harness names on the row's activity
     outline shows the accent colour (236, 158, 36).
  2. After "next" the queued message box is shown: the harness reports it on the main viewport with
     no platform window besides the main one, its rectangle lies inside the main window, its title
     bar and body show their style colours there, and no X window of its own carries its title.

Exit 0 of the harness with no validation error. Exit 77 without a display.

  check_property_grid_harness.py HARNESS"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ImGuiHarness"))
from harness_process import HarnessProcess  # noqa: E402
from screen_pixels import pixel_at, window_geometry  # noqa: E402

ACCENT = (236, 158, 36)
BOX_TITLE = "Harness message"
NEAR = 3  # rounding in the blend
OUTLINE = re.compile(r"^outline at (\d+),(\d+)$")
BOX = re.compile(r'^message box "(.*)" in viewport (\w+) \(id \d+, main \d+\), platform windows (\d+)$')
RECT = re.compile(r"^message box rect (-?\d+) (-?\d+) (\d+) (\d+)$")
POINT = re.compile(r"^message box (title bar|body) at (\d+),(\d+) colour (\d+),(\d+),(\d+)$")

if not os.environ.get("DISPLAY"):
    print("skipped: needs a display")
    sys.exit(77)


def near(pixel, expected):
    return pixel is not None and all(abs(a - b) <= NEAR for a, b in zip(pixel, expected))


def x_windows(name):
    return subprocess.run(["xdotool", "search", "--name", name], capture_output=True, text=True, timeout=30).stdout.split()


failures = []


def expect(condition, what):
    print(("ok: " if condition else "FAIL: ") + what)
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as folder:
    env = dict(os.environ, TMPDIR=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"))
    harness = HarnessProcess([sys.argv[1]], env)

    outline = harness.wait_for(OUTLINE, timeout=180)
    geometry = window_geometry("^PropertyGridHarness$")
    expect(outline is not None and bool(geometry), "the harness printed the outline point and its window was found")
    if outline and geometry:
        origin = (int(geometry["X"]), int(geometry["Y"]))
        size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        pixel = pixel_at(origin[0] + int(outline.group(1)), origin[1] + int(outline.group(2)))
        expect(near(pixel, ACCENT), "active row outline pixel %s, expected the accent %s" % (pixel, ACCENT))

        harness.send("next")
        box, rect = harness.wait_for(BOX, timeout=180), harness.wait_for(RECT, timeout=180)
        harness.wait_for(re.compile(r"^message box body at "), timeout=180)  # the last line of the report
        points = {m.group(1): ((int(m.group(2)), int(m.group(3))), tuple(int(v) for v in m.group(4, 5, 6)))
                  for m in map(POINT.match, (line.strip() for line in list(harness.lines))) if m}
        expect(box is not None and box.group(1) == BOX_TITLE, "the harness reported the box titled %r" % BOX_TITLE)
        if box:
            expect(box.group(2) == "main" and box.group(3) == "1",
                   "the box lies in the %s viewport with %s platform window(s), expected the main one alone" % (box.group(2), box.group(3)))
        if rect:
            x, y, w, h = (int(v) for v in rect.groups())
            expect(x >= 0 and y >= 0 and x + w <= size[0] and y + h <= size[1],
                   "box rectangle %s inside the main window %dx%d" % ((x, y, w, h), size[0], size[1]))
        expect(set(points) == {"title bar", "body"}, "the harness printed the box's title-bar and body points")
        for name, ((px, py), colour) in points.items():
            pixel = pixel_at(origin[0] + px, origin[1] + py)
            expect(near(pixel, colour), "box %s pixel %s, expected %s" % (name, pixel, colour))
        expect(not x_windows(BOX_TITLE), "no X window of its own titled %r" % BOX_TITLE)
        expect(not x_windows("^ImGui Viewport$"), "no ImGui platform window besides the main window")

    code = harness.finish(timeout=120)
    print(harness.text()[-2000:])
    expect(code == 0, "harness exit status %s" % code)
    expect("Validation Error" not in harness.text(), "no Vulkan validation error")

sys.exit(1 if failures else 0)
