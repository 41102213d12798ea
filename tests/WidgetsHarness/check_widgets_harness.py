"""Runs the widgets harness in its GLFW window on a virtual display and reads the screen while it
draws: the active toolbar button is the editor's accent colour (236, 158, 36). Exit 77 without a
display (scripts/test.sh runs the display tests under xvfb-run).

  check_widgets_harness.py HARNESS ICD"""
import os
import re
import subprocess
import sys
import tempfile

harness, icd = sys.argv[1], sys.argv[2]
ACCENT = (236, 158, 36)
BUTTON = re.compile(r"active toolbar button at (\d+),(\d+)")

if not os.environ.get("DISPLAY"):
    print("skipped: needs a display")
    sys.exit(77)


def pixel_at(x, y):
    text = subprocess.run(["import", "-window", "root", "-depth", "8", "-crop", "1x1+%d+%d" % (x, y), "txt:-"], capture_output=True, text=True,
                          timeout=30).stdout
    match = re.search(r"\((\d+),(\d+),(\d+)", text.splitlines()[-1]) if text else None
    return tuple(int(v) for v in match.groups()) if match else None


def window_origin():
    found = subprocess.run(["xdotool", "search", "--name", "^WidgetsHarness$"], capture_output=True, text=True, timeout=30).stdout.split()
    if not found:
        return None
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]], capture_output=True, text=True, timeout=30).stdout
    geometry = dict(entry.split("=") for entry in shell.splitlines() if "=" in entry)
    return int(geometry.get("X", 0)), int(geometry.get("Y", 0))


with tempfile.TemporaryDirectory() as folder:
    env = dict(os.environ, TMPDIR=folder, VK_ICD_FILENAMES=icd)
    process = subprocess.Popen([harness, "--frames=600"], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    output, pixel = [], None
    for line in process.stdout:
        output.append(line)
        match = BUTTON.search(line)
        if match and pixel is None:
            origin = window_origin()
            if origin:
                pixel = pixel_at(origin[0] + int(match.group(1)), origin[1] + int(match.group(2)))
    code = process.wait(timeout=240)

text = "".join(output)
print(text[-2000:])
failures = []
if code != 0:
    failures.append("harness exited %d" % code)
if pixel is None or any(abs(a - b) > 3 for a, b in zip(pixel, ACCENT)):
    failures.append("active toolbar button pixel %s, expected the accent %s" % (pixel, ACCENT))
print("active toolbar button pixel %s, accent %s" % (pixel, ACCENT))
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
