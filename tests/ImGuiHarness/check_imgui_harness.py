"""Runs the ImGui harness on lavapipe with the validation gate on: the first 100 frames create one
pipeline per back buffer drawn into, the font texture and its binding set, later hundreds create
nothing; a resize mid-run creates one pipeline per back buffer drawn into after it and nothing else.
Exit 0 each time.

  check_imgui_harness.py HARNESS ICD            on the headless device's offscreen target
  check_imgui_harness.py HARNESS ICD window     in a GLFW window (needs DISPLAY, as under xvfb-run;
                                                skipped without); the demo window is also read
                                                from the screen while the harness runs

The offscreen target hands out its back buffers in turn, so there every one of them is drawn into;
a window system may keep reusing the same few, and the harness prints which it drew into."""
import os
import re
import sys
import tempfile
import time

from screen_pixels import pixel_at, run_and_read, window_geometry

harness, icd = sys.argv[1], sys.argv[2]
windowed = len(sys.argv) > 3 and sys.argv[3] == "window"
failures = []
LINE = re.compile(r"frames (\d+)-(\d+): created (\d+) pipelines, (\d+) binding sets, (\d+) textures")
BACK_BUFFERS = re.compile(r"swap chain: (\d+) back buffers")
DRAWN = re.compile(r"drawn into (\d+) of (\d+) back buffers")
# ImGui places the demo window at (650, 20) with size 550x680 the first time it shows it.
INSIDE_DEMO = [(700, 300), (925, 500), (1100, 650)]
OUTSIDE_DEMO = [(100, 600), (300, 100)]


def read_screen(process, lines, screen):
    """Once the first 100 frames are reported, reads the window's pixels while the harness still draws."""
    for line in process.stdout:
        lines.append(line)
        if screen is not None and not screen and line.startswith("frames 1-100"):
            geometry = window_geometry("^ImGuiHarness$")
            screen["geometry"] = (geometry.get("WIDTH"), geometry.get("HEIGHT"))
            x, y = int(geometry.get("X", 0)), int(geometry.get("Y", 0))
            screen["inside"] = [pixel_at(x + px, y + py) for px, py in INSIDE_DEMO]
            screen["outside"] = [pixel_at(x + px, y + py) for px, py in OUTSIDE_DEMO]


def run(*arguments, screen=None):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ) if windowed else {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(TMPDIR=folder, VK_ICD_FILENAMES=icd, VORNA_VULKAN_VALIDATION="1")
        command = [harness, *(["--window"] if windowed else []), *arguments]
        code, output = run_and_read(command, env, read_screen, screen)
        rows = [tuple(int(value) for value in match.groups()) for match in LINE.finditer(output)]
        drawn = [int(match.group(1)) for match in DRAWN.finditer(output)]
        count = BACK_BUFFERS.search(output)
        return code, rows, drawn, int(count.group(1)) if count else 0, output


def expect(condition, what, output):
    if not condition:
        failures.append(what + "\n" + output[-3000:])


def check_drawn(drawn, back_buffers, output):
    """Every chain drew into at least one back buffer and no more than it has; offscreen into all."""
    for used in drawn:
        expect(1 <= used <= back_buffers, "drew into %d of %d back buffers" % (used, back_buffers), output)
        if not windowed:
            expect(used == back_buffers, "the offscreen target should hand out all %d back buffers" % back_buffers, output)


if windowed and not os.environ.get("DISPLAY"):
    print("skipped: needs a display (scripts/test.sh runs the display tests under xvfb-run)")
    sys.exit(77)

screen = {} if windowed else None
code, rows, drawn, back_buffers, output = run("--frames=300", screen=screen)
print(output[-1500:])
expect(code == 0, "steady run exited %d" % code, output)
expect(back_buffers >= 1, "no back-buffer count printed", output)
expect([row[:2] for row in rows] == [(1, 100), (101, 200), (201, 300)], "not one line per 100 frames", output)
expect(len(drawn) == 1, "expected one line of back buffers drawn into", output)
check_drawn(drawn, back_buffers, output)
if len(rows) == 3 and len(drawn) == 1:
    expect(rows[0][2] == drawn[0] and rows[0][3] >= 1 and rows[0][4] >= 1,
           "first 100 frames: expected one pipeline per back buffer drawn into (%d) and the font's set and texture" % drawn[0], output)
    expect(rows[1][2:] == (0, 0, 0) and rows[2][2:] == (0, 0, 0), "steady frames created objects", output)
if windowed:
    expect(screen.get("geometry") == ("1280", "720"), "window geometry %s, expected 1280x720" % (screen.get("geometry"),), output)
    inside, outside = screen.get("inside") or [None], screen.get("outside") or [None]
    expect(all(p is not None and p != (0, 0, 0) for p in inside), "pixels inside the demo window on screen: %s, expected drawn (not black)" % inside, output)
    expect(all(p == (0, 0, 0) for p in outside), "pixels outside the demo window on screen: %s, expected the black clear" % outside, output)

code, rows, drawn, back_buffers, output = run("--frames=300", "--resize-at=150")
print(output[-1500:])
expect(code == 0, "resized run exited %d" % code, output)
expect("resized to 640x360 before frame 150" in output, "no resize line", output)
expect(len(drawn) == 2, "expected a line of back buffers drawn into before and after the resize", output)
check_drawn(drawn, back_buffers, output)
if len(rows) == 3 and len(drawn) == 2:
    expect(rows[1][2:] == (drawn[1], 0, 0), "the resize should build one pipeline per back buffer drawn into (%d) and nothing else" % drawn[1], output)
    expect(rows[2][2:] == (0, 0, 0), "frames after the resize created objects", output)
else:
    expect(False, "not one line per 100 frames", output)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
