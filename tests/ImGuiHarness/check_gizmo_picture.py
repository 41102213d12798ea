"""Runs the ImGui harness with --gizmo in its GLFW window on a virtual display, once per operation
(translate, rotate, scale, universal), and reads the window's pixels while it draws: the viewport is
grey, and at the points the harness names on the X, Y and Z handles red, green and blue dominate.
Skipped (77) without a display; scripts/test.sh runs the display tests under xvfb-run.

  check_gizmo_picture.py HARNESS ICD"""
import os
import re
import sys
import tempfile

from screen_pixels import region, run_and_read, window_geometry

harness, icd = sys.argv[1], sys.argv[2]
CHECK = re.compile(r"^gizmo check (\w+) (\d+) (\d+) (\d)$")
CHANNELS = "RGB"
# How far the handle's colour must stand above the other two channels, 0-255.
MARGIN = 40
# A drawn line may land a pixel off the point computed for it.
NEAR = 2
GREY_POINT = (30, 30)

if not os.environ.get("DISPLAY"):
    print("skipped: needs a display (scripts/test.sh runs the display tests under xvfb-run)")
    sys.exit(77)


def dominates(pixel, channel):
    others = [pixel[i] for i in range(3) if i != channel]
    return all(pixel[channel] >= value + MARGIN for value in others)


def read_picture(process, lines, found):
    """Once 100 frames are drawn, reads the check points' neighbourhoods and a grey corner."""
    checks = []
    for line in process.stdout:
        lines.append(line)
        match = CHECK.match(line.strip())
        if match:
            checks.append((match.group(1), int(match.group(2)), int(match.group(3)), int(match.group(4))))
        if not found and line.startswith("frames 1-100"):
            geometry = window_geometry("^ImGuiHarness$")
            x, y = int(geometry.get("X", 0)), int(geometry.get("Y", 0))
            found["grey"] = region(x + GREY_POINT[0], y + GREY_POINT[1], 1, 1)
            found["checks"] = [(name, channel, region(x + px - NEAR, y + py - NEAR, 2 * NEAR + 1, 2 * NEAR + 1)) for name, px, py, channel in checks]


failures = []
for operation in ("translate", "rotate", "scale", "universal"):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TMPDIR=folder, VK_ICD_FILENAMES=icd, VORNA_VULKAN_VALIDATION="1")
        found = {}
        code, output = run_and_read([harness, "--window", "--gizmo=" + operation, "--frames=400", "--width=1024", "--height=768"], env,
                                    read_picture, found)
    problems = []
    if code != 0:
        problems.append("the harness exited %d" % code)
    grey = list(found.get("grey", {}).values())
    if not grey or max(abs(value - 128) for value in grey[0]) > 8:
        problems.append("viewport pixel %s, expected grey (128, 128, 128)" % grey)
    checks = found.get("checks", [])
    if len(checks) != 3:
        problems.append("expected three check points, got %d" % len(checks))
    for name, channel, pixels in checks:
        best = max(pixels.values(), key=lambda p: p[channel] - max(p[i] for i in range(3) if i != channel), default=None)
        ok = best is not None and dominates(best, channel)
        print("%-9s %s handle: %s %s" % (operation, name, best, "ok" if ok else "expected %s to dominate" % CHANNELS[channel]))
        if not ok:
            problems.append("%s handle %s has no %s pixel near its point (best %s)" % (name, operation, CHANNELS[channel], best))
    for problem in problems:
        failures.append("%s: %s\n%s" % (operation, problem, output[-2000:]))

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
