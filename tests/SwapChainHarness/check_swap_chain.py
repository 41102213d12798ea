"""Runs SwapChainHarness on a virtual display (the caller provides DISPLAY, as xvfb-run does): the
cleared window reads srgb(51,102,153) at its centre; a resize and a minimise (unmap and map, there
being no window manager) mid-run neither fail a swap-chain creation nor hang; exit 0 with the
validation gate on."""
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

harness = sys.argv[1]
failures = []
if not os.environ.get("DISPLAY"):
    print("skipped: needs a display (scripts/test.sh runs the display tests under xvfb-run)")
    sys.exit(77)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=10).stdout.strip()


def centre_pixel(window):
    geometry = xdotool("getwindowgeometry", "--shell", window)
    values = dict(line.split("=") for line in geometry.splitlines() if "=" in line)
    x = int(values["X"]) + int(values["WIDTH"]) // 2
    y = int(values["Y"]) + int(values["HEIGHT"]) // 2
    text = subprocess.run(["import", "-window", "root", "-depth", "8", "-crop", "1x1+%d+%d" % (x, y), "txt:-"], capture_output=True, text=True, timeout=30).stdout
    match = re.search(r"\((\d+),(\d+),(\d+)", text.splitlines()[-1]) if text else None
    return tuple(int(v) for v in match.groups()) if match else None


with tempfile.TemporaryDirectory() as folder:
    env = dict(os.environ, TMPDIR=folder, VORNA_VULKAN_VALIDATION="1")
    process = subprocess.Popen([harness, "--frames=300", "--pace=10"], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    output = []
    window = ""
    deadline = time.time() + 60
    while not window and time.time() < deadline:
        window = xdotool("search", "--name", "^SwapChainHarness$").split("\n")[0]
        time.sleep(0.1)
    # Let some frames reach the screen before looking: the first "frame" line comes after 60
    # presents. Anything the libraries print before it (stderr is merged) says nothing of the screen.
    for line in process.stdout:
        output.append(line)
        if line.startswith("frame "):
            break
    pixel = centre_pixel(window) if window else None
    if pixel is None or any(abs(a - b) > 1 for a, b in zip(pixel, (51, 102, 153))):
        failures.append("centre pixel %s, expected (51,102,153) +-1" % (pixel,))
    if window:
        xdotool("windowsize", window, "800", "500")
        time.sleep(0.3)
        xdotool("windowunmap", window)
        time.sleep(0.3)
        xdotool("windowmap", window)
    try:
        rest, _ = process.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        process.kill()
        rest, _ = process.communicate()
        failures.append("the harness hung")
    output.append(rest)
    text = "".join(output)
    logs = "".join(open(path).read() for path in glob.glob(os.path.join(folder, "*", "Logs", "VORNA.log")))
    if process.returncode != 0:
        failures.append("exit status %s" % process.returncode)
    if "Failed to create a Vulkan swap chain" in text + logs:
        failures.append("a swap-chain creation failed")
    if "Validation Error" in logs:
        failures.append("validation errors in the log")
    if "presented " not in text:
        failures.append("no summary line")

for failure in failures:
    print("FAIL:", failure)
print(text[-2000:])
sys.exit(1 if failures else 0)
