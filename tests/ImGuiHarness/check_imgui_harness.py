"""Runs the ImGui harness on lavapipe with the validation gate on: the first 100 frames create the
pipelines (one per back buffer), the font texture and its binding set, later hundreds create
nothing; a resize mid-run creates one pipeline per back buffer and nothing else. Exit 0 each time."""
import os
import re
import subprocess
import sys
import tempfile

harness, icd = sys.argv[1], sys.argv[2]
failures = []
LINE = re.compile(r"frames (\d+)-(\d+): created (\d+) pipelines, (\d+) binding sets, (\d+) textures")


def run(*arguments):
    with tempfile.TemporaryDirectory() as folder:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(TMPDIR=folder, VK_ICD_FILENAMES=icd, VORNA_VULKAN_VALIDATION="1")
        result = subprocess.run([harness, *arguments], env=env, capture_output=True, text=True, timeout=280)
        rows = [tuple(int(value) for value in match.groups()) for match in LINE.finditer(result.stdout)]
        return result.returncode, rows, result.stdout + result.stderr


def expect(condition, what, output):
    if not condition:
        failures.append(what + "\n" + output[-3000:])


code, rows, output = run("--frames=300")
expect(code == 0, "steady run exited %d" % code, output)
expect([row[:2] for row in rows] == [(1, 100), (101, 200), (201, 300)], "not one line per 100 frames", output)
if len(rows) == 3:
    expect(rows[0][2] == 3 and rows[0][3] >= 1 and rows[0][4] >= 1, "first 100 frames: expected 3 pipelines and the font's set and texture", output)
    expect(rows[1][2:] == (0, 0, 0) and rows[2][2:] == (0, 0, 0), "steady frames created objects", output)

code, rows, output = run("--frames=300", "--resize-at=150")
expect(code == 0, "resized run exited %d" % code, output)
expect("resized to 640x360 before frame 150" in output, "no resize line", output)
if len(rows) == 3:
    expect(rows[1][2:] == (3, 0, 0), "the resize should build one pipeline per back buffer and nothing else", output)
    expect(rows[2][2:] == (0, 0, 0), "frames after the resize created objects", output)
else:
    expect(False, "not one line per 100 frames", output)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
