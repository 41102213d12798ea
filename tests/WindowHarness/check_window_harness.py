"""Runs WindowHarness, the engine's application in its GLFW main window, and checks what a user of
the window would see.

  check_window_harness.py HARNESS display     (needs DISPLAY, as under xvfb-run; skipped without)
  check_window_harness.py HARNESS no-display  (runs with DISPLAY and WAYLAND_DISPLAY removed)

display: the creation and device lines in the log, no Wayland probe on an X display; the
undecorated window's minimum size and icon in its X properties; viewable once shown; the clear
colour on screen; key 65 through a held press (Pressed, Held, Released, None) and a tap; a resize to
1280x720 re-creating the swap chain; exit 0 with the validation gate on; then, at content scale 2
(Xft.dpi 192), the logical size halves the pixel size.
no-display: GLFW's errors, the failed verify naming the window, death by SIGABRT (status 134)."""
import glob
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ImGuiHarness"))
from harness_process import HarnessProcess  # noqa: E402

CLEAR = (51, 102, 153)  # (0.2, 0.4, 0.6) in UNORM bytes


class Harness(HarnessProcess):
    """The harness with its own temporary folder and the validation gate on."""

    def __init__(self, harness, folder, *args, env=None):
        self.env = dict(env or os.environ, TMPDIR=folder, VORNA_VULKAN_VALIDATION="1")
        self.folder = folder
        super().__init__([harness, *args], self.env, commands=False)

    def wait_for(self, pattern, timeout=60, start=0):
        """Index of the first line from `start` matching the pattern, or None at the time-out."""
        return self.find(pattern, timeout, start)[0]

    def log(self):
        return "".join(open(path, errors="replace").read() for path in glob.glob(os.path.join(self.folder, "*", "Logs", "VORNA.log")))


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True, timeout=30).stdout


def pixel_at(x, y):
    text = run("import", "-window", "root", "-depth", "8", "-crop", "1x1+%d+%d" % (x, y), "txt:-")
    match = re.search(r"\((\d+),(\d+),(\d+)", text.splitlines()[-1]) if text else None
    return tuple(int(v) for v in match.groups()) if match else None


def key_states(lines):
    """Successive distinct states of key 65 from the harness lines."""
    states = []
    for line in lines:
        match = re.search(r"key 65 (\w+)", line)
        if match and (not states or states[-1] != match.group(1)):
            states.append(match.group(1))
    return states


def check_display(harness, failures):
    with tempfile.TemporaryDirectory() as folder:
        app = Harness(harness, folder)
        if app.wait_for(r"window visible") is None:
            failures.append("the window never became visible")
            app.process.kill()
            print(app.text()[-3000:])
            return
        window = run("xdotool", "search", "--name", "^Vorna$").split("\n")[0].strip()
        if not window:
            failures.append("no X window named Vorna")
        else:
            properties = run("xprop", "-id", window)
            if "program specified minimum size: 480 by 320" not in properties:
                failures.append("no 480x320 minimum size in xprop:\n" + properties[:2000])
            if "_NET_WM_ICON" not in properties:
                failures.append("no _NET_WM_ICON in xprop")
            # Three passes after the window showed, it is still mapped and viewable.
            app.wait_for(r"^frame \d+", start=len(app.lines) + 3, timeout=10)
            info = run("xwininfo", "-id", window)
            if "IsViewable" not in info:
                failures.append("xwininfo does not read IsViewable:\n" + info)
            geometry = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", window).splitlines() if "=" in line)
            centre = (int(geometry["X"]) + int(geometry["WIDTH"]) // 2, int(geometry["Y"]) + int(geometry["HEIGHT"]) // 2)
            pixel = pixel_at(*centre)
            if pixel is None or any(abs(a - b) > 1 for a, b in zip(pixel, CLEAR)):
                failures.append("centre pixel %s, expected %s +-1" % (pixel, CLEAR))

            run("xdotool", "mousemove", "--window", window, "20", "60")
            run("xdotool", "windowfocus", "--sync", window)
            start = len(app.lines)
            run("xdotool", "keydown", "a")
            time.sleep(0.1)
            run("xdotool", "keyup", "a")
            app.wait_for(r"key 65 None", start=start, timeout=10)
            states = key_states(app.lines[start:])
            if states != ["Pressed", "Held", "Released", "None"]:
                failures.append("held press gave key states %s, expected Pressed, Held, Released, None" % states)

            start = len(app.lines)
            run("xdotool", "key", "a")
            app.wait_for(r"key 65 None", start=start, timeout=10)
            if not any("key 65" in line and "IsKeyPressed=1" in line for line in app.lines[start:]):
                failures.append("a tap gave no frame with IsKeyPressed: %s" % app.lines[start:])

            start = len(app.lines)
            run("xdotool", "windowsize", window, "1280", "720")
            if app.wait_for(r"WindowResizeEvent: Logical\(1280, 720\)", start=start, timeout=20) is None:
                failures.append("no WindowResizeEvent: Logical(1280, 720) after the resize")
            if app.wait_for(r"back buffer 1280x720", start=start, timeout=20) is None:
                failures.append("the swap chain was not re-created at 1280x720")
            run("xdotool", "key", "Escape")

        status = app.finish()
        log = app.log()
        for expected in ("[GLFW] Creating window Vorna (1600, 900)", "Successfully created VULKAN device!"):
            if expected not in log:
                failures.append("no %r in the log" % expected)
        if "Validation Error" in log:
            failures.append("validation errors in the log")
        if "XDG_RUNTIME_DIR" in app.text():
            failures.append("GLFW probed Wayland on an X display")
        if status != 0:
            failures.append("exit status %s" % status)
        print(app.text()[-3000:])


def check_scale_two(harness, failures):
    """Xft.dpi 192 makes GLFW report content scale 2: the window opens at twice its pixel size
    and its logical size is the asked one."""
    # The X server resets, dropping the resources, whenever its last client leaves: a client that
    # only watches the root window keeps it up between xrdb and the harness.
    keeper = subprocess.Popen(["xprop", "-root", "-spy", "RESOURCE_MANAGER"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.3)
    resources = run("xrdb", "-query")
    subprocess.run(["xrdb", "-merge"], input="Xft.dpi: 192\n", text=True, timeout=30)
    try:
        with tempfile.TemporaryDirectory() as folder:
            app = Harness(harness, folder, "--frames=8")
            status = app.finish()
            sizes = [line for line in app.lines if "window sizes" in line]
            if not sizes or "logical 1600x900" not in sizes[0] or "OS 3200x1800" not in sizes[0] or "pixel scale 2" not in sizes[0]:
                failures.append("at Xft.dpi 192: %s, expected logical 1600x900, OS 3200x1800, pixel scale 2" % (sizes[:1] or "no sizes line"))
            if status != 0:
                failures.append("exit status %s at scale 2" % status)
    finally:
        subprocess.run(["xrdb", "-load"], input=resources, text=True, timeout=30)
        keeper.kill()
        keeper.wait()


def check_no_display(harness, failures):
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory() as folder:
        app = Harness(harness, folder, env=env)
        status = app.finish(timeout=120)
        output = app.text() + app.log()
        if status is None:
            failures.append("the harness hung without a display")
        elif status != -signal.SIGABRT:
            failures.append("exit status %s, expected death by SIGABRT (134 in a shell)" % status)
        for expected in ("GLFW Error (", "Verify Failed (", "Failed to create window"):
            if expected not in output:
                failures.append("no %r in the output" % expected)
        print(output[-3000:])


def main():
    harness, mode = sys.argv[1], sys.argv[2]
    failures = []
    if mode == "display":
        if not os.environ.get("DISPLAY"):
            print("skipped: needs a display (scripts/test.sh runs the display tests under xvfb-run)")
            sys.exit(77)
        check_display(harness, failures)
        check_scale_two(harness, failures)
    else:
        check_no_display(harness, failures)
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


main()
