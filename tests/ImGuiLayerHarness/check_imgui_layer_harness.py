#!/usr/bin/env python3
"""Checks of the ImGui layer through ImGuiLayerHarness, one mode per CTest test.

  check_imgui_layer_harness.py HARNESS screenshot    window body, empty area and text row on screen (display)
  check_imgui_layer_harness.py HARNESS headless-png  the same checks on the offscreen frame's PNG
  check_imgui_layer_harness.py HARNESS settings      the default layout is copied once, never over the user's
  check_imgui_layer_harness.py HARNESS missing-font  without Roboto-Italic.ttf the run stops, status 134
  check_imgui_layer_harness.py HARNESS typing        xdotool typing reaches the text field (display)
  check_imgui_layer_harness.py HARNESS combo         an open combo past the main window is an X window (display)

Display modes exit 77 without DISPLAY. Every run gets fresh settings and temporary folders.
"""

import filecmp
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ImGuiHarness"))
from harness_process import HarnessProcess  # noqa: E402

WINDOW_BG = (38, 38, 38)  # WindowBg 0.15 in UNORM bytes
OUTSIDE = (0, 0, 0)       # the ImGui renderer clears to opaque black
BRIGHT_TEXT = 150


class Harness(HarnessProcess):
    """The harness with fresh settings and temporary folders."""

    def __init__(self, harness, folder, *args, env_extra=None):
        env = dict(os.environ, TMPDIR=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"), VORNA_VULKAN_VALIDATION="1")
        env.update(env_extra or {})
        self.folder = folder
        super().__init__([harness, *args], env)

    def geometry(self, name):
        match = self.wait_for(r"^geometry %s (-?\d+) (-?\d+) (\d+) (\d+)$" % name)
        return tuple(int(v) for v in match.groups()) if match else None

    def log(self):
        return "".join(open(path, errors="replace").read() for path in glob.glob(os.path.join(self.folder, "*", "Logs", "VORNA.log")))


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True, timeout=30).stdout


def region(image, x, y, width, height):
    """The pixels of a rectangle of an image file (or "x:" for the screen) as a list of RGB tuples."""
    text = run("convert", image, "-depth", "8", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage", "txt:-")
    return [tuple(int(v) for v in m.groups()) for m in re.finditer(r"^\d+,\d+: \((\d+),(\d+),(\d+)", text, re.M)]


def check_frame(image, origin, harness, failures):
    """The three pixel relations of a frame: window body, empty area, bright text."""
    body, text_row = harness.geometry("body"), harness.geometry("text")
    if not body or not text_row:
        failures.append("the harness printed no geometry:\n" + harness.text())
        return
    ox, oy = origin
    inside = region(image, ox + body[0] + body[2] // 2, oy + body[1] + body[3] // 2, 1, 1)
    if inside != [WINDOW_BG]:
        failures.append("window body pixel %s, expected %s" % (inside, WINDOW_BG))
    outside = region(image, ox + 20, oy + 500, 1, 1)  # left of and below the Hello window, left of Choices
    if outside != [OUTSIDE]:
        failures.append("pixel outside every ImGui window %s, expected %s" % (outside, OUTSIDE))
    row = region(image, ox + text_row[0], oy + text_row[1], text_row[2], text_row[3])
    if not any(max(p) > BRIGHT_TEXT for p in row):
        failures.append("the text row has no pixel brighter than %d (%d pixels read)" % (BRIGHT_TEXT, len(row)))


def finish_clean(harness, failures, what):
    status = harness.finish()
    if status != 0:
        failures.append("%s: exit status %s\n%s" % (what, status, harness.text()))
    if "Validation Error" in harness.text() + harness.log():
        failures.append("%s: a Vulkan validation error was reported" % what)


def main_window(harness):
    if not harness.wait_for(r"^geometry window ", timeout=60):
        return None, None
    window = run("xdotool", "search", "--name", "^ImGuiLayerHarness$").split("\n")[0].strip()
    if not window:
        return None, None
    geometry = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", window).splitlines() if "=" in line)
    return window, (int(geometry["X"]), int(geometry["Y"]))


def click(window, geometry):
    """A click held over a few frames: every input event of a frame is applied in that frame, so a
    press and release inside one frame would cancel out, as no hand can click."""
    x, y, w, h = geometry
    run("xdotool", "mousemove", "--window", window, str(x + w // 2), str(y + h // 2))
    time.sleep(0.2)
    run("xdotool", "mousedown", "1")
    time.sleep(0.15)
    run("xdotool", "mouseup", "1")


def check_screenshot(path, folder, failures):
    harness = Harness(path, folder)
    window, origin = main_window(harness)
    if not window:
        failures.append("no harness window:\n" + harness.text())
        harness.finish()
        return
    time.sleep(0.5)
    shot = os.path.join(folder, "screen.png")
    run("import", "-window", "root", shot)
    check_frame(shot, origin, harness, failures)
    finish_clean(harness, failures, "windowed run")


def check_headless_png(path, folder, failures):
    png = os.path.join(folder, "last.png")
    harness = Harness(path, folder, "--headless", "--frames=10", "--png=" + png)
    harness.process.wait(timeout=120)
    harness.reader.join(timeout=10)
    if harness.process.returncode != 0 or not os.path.exists(png):
        failures.append("headless run: status %s, png %s\n%s" % (harness.process.returncode, os.path.exists(png), harness.text()))
        return
    check_frame(png, (0, 0), harness, failures)
    if "Validation Error" in harness.text() + harness.log():
        failures.append("headless run: a Vulkan validation error was reported")


def check_settings(path, folder, failures):
    engine_root = os.path.join(os.path.dirname(path), "Data")
    defaults = os.path.join(engine_root, "imgui.ini")
    settings = os.path.join(folder, "config", "PindoEngine", "PindoEditor", "imgui.ini")
    harness = Harness(path, folder, "--headless", "--hold")
    if not harness.wait_for(r"^attached$"):
        failures.append("first run never attached:\n" + harness.text())
    elif not os.path.exists(settings) or not filecmp.cmp(defaults, settings, shallow=False):
        failures.append("first run: %s is not a copy of %s" % (settings, defaults))
    finish_clean(harness, failures, "first run")

    users = "[Window][Users own layout]\nPos=10,10\nSize=100,100\nCollapsed=0\n\n"
    with open(settings, "w") as stream:
        stream.write(users)
    harness = Harness(path, folder, "--headless", "--hold")
    if not harness.wait_for(r"^attached$"):
        failures.append("second run never attached:\n" + harness.text())
    elif open(settings).read() != users:
        failures.append("second run replaced the user's settings file")
    finish_clean(harness, failures, "second run")


def check_missing_font(path, folder, failures):
    engine_root = os.path.join(os.path.dirname(path), "Data")
    fixture = os.path.join(folder, "solution", "PindoEditor")
    os.makedirs(os.path.join(fixture, "Resources"))
    shutil.copytree(os.path.join(engine_root, "Resources", "Fonts"), os.path.join(fixture, "Resources", "Fonts"))
    os.remove(os.path.join(fixture, "Resources", "Fonts", "Roboto", "Roboto-Italic.ttf"))
    os.symlink(os.path.join(engine_root, "Resources", "ShaderPack.vsp"), os.path.join(fixture, "Resources", "ShaderPack.vsp"))
    harness = Harness(path, folder, "--headless", "--frames=3", env_extra={"OVERRIDE_SOLUTION_DIR": os.path.join(folder, "solution")})
    harness.process.wait(timeout=120)
    harness.reader.join(timeout=10)
    status = harness.process.returncode
    if status not in (134, -6):
        failures.append("missing font: exit status %s, expected 134\n%s" % (status, harness.text()))
    if "Failed to load font file!" not in harness.text() + harness.log():
        failures.append("missing font: no \"Failed to load font file!\" line\n" + harness.text())


def check_typing(path, folder, failures):
    harness = Harness(path, folder)
    window, _ = main_window(harness)
    field = harness.geometry("field")
    if not window or not field:
        failures.append("no harness window:\n" + harness.text())
        harness.finish()
        return
    run("xdotool", "windowfocus", "--sync", window)
    click(window, field)
    time.sleep(0.3)
    run("xdotool", "type", "--delay", "50", "hello")
    if not harness.wait_for(r"^text: hello$", timeout=20):
        failures.append("typing \"hello\" did not reach the text field:\n" + harness.text())
    finish_clean(harness, failures, "typing run")


def viewport_windows():
    return [w for w in run("xdotool", "search", "--onlyvisible", "--name", "^ImGui Viewport$").split() if w]


def check_combo(path, folder, failures):
    harness = Harness(path, folder)
    window, _ = main_window(harness)
    combo, hello = harness.geometry("combo"), harness.geometry("body")
    if not window or not combo or not hello:
        failures.append("no harness window:\n" + harness.text())
        harness.finish()
        return
    if viewport_windows():
        failures.append("an \"ImGui Viewport\" window exists before the combo opens")
    run("xdotool", "windowfocus", "--sync", window)
    click(window, combo)
    opened = harness.wait_for(r"^combo open$", timeout=20)
    deadline = time.time() + 10
    while opened and not viewport_windows() and time.time() < deadline:
        time.sleep(0.1)
    if not opened or not viewport_windows():
        failures.append("the open combo made no \"ImGui Viewport\" X window:\n" + harness.text())
    click(window, hello)
    closed = harness.wait_for(r"^combo closed$", timeout=20)
    deadline = time.time() + 10
    while closed and viewport_windows() and time.time() < deadline:
        time.sleep(0.1)
    if not closed or viewport_windows():
        failures.append("the \"ImGui Viewport\" window stayed after the combo closed:\n" + harness.text())
    finish_clean(harness, failures, "combo run")


MODES = {
    "screenshot": (check_screenshot, True),
    "headless-png": (check_headless_png, False),
    "settings": (check_settings, False),
    "missing-font": (check_missing_font, False),
    "typing": (check_typing, True),
    "combo": (check_combo, True),
}


def main():
    path, mode = sys.argv[1], sys.argv[2]
    check, needs_display = MODES[mode]
    if needs_display and not os.environ.get("DISPLAY"):
        print("no DISPLAY: skipped")
        sys.exit(77)
    if not needs_display:
        os.environ.pop("DISPLAY", None)
        os.environ.pop("WAYLAND_DISPLAY", None)
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        check(path, folder, failures)
    for failure in failures:
        print("FAIL:", failure)
    print("%s: %s" % (mode, "passed" if not failures else "%d failure(s)" % len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
