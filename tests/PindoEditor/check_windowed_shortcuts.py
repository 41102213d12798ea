"""The editor's windowed start and its keyboard shortcuts as a user sees and presses them: the editor
program on a virtual display shows its 960 x 480 splash window (with its picture) before the main
window, then keys typed with xdotool act, their effects read through the MCP server and the logs.

  check_windowed_shortcuts.py EDITOR FIXTURE_PROJECT SCRIPT_SOURCE
  (needs DISPLAY, as under xvfb-run; skipped without)
"""
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ImGuiHarness"))
from screen_pixels import pixel_at  # noqa: E402

SKIPPED = 77
SPLASH_WINDOW = "^Pindo Engine 2026.1$"
MAIN_WINDOW = " - Pindo Engine 2026.1$"
SPLASH_BAND = (38, 104, 196)
# The editor writes its log files out at least this often.
LOG_FLUSH = 3.5


class McpClient:
    """Line-delimited JSON-RPC over the server's loopback TCP port, as an agent speaks it."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.stream = self.socket.makefile("rwb")
        self.next_id = 0

    def call(self, name, arguments=None):
        self.next_id += 1
        request = {"jsonrpc": "2.0", "id": self.next_id, "method": "tools/call",
                   "params": {"name": name, "arguments": arguments or {}}}
        self.stream.write((json.dumps(request) + "\n").encode())
        self.stream.flush()
        reply = json.loads(self.stream.readline())
        return json.loads(reply["result"]["content"][0]["text"])


class Editor:
    def __init__(self, editor, project, root):
        self.root = root
        self.logs = os.path.join(root, "tmp", "PindoEngine-%d" % os.getuid(), "Logs")
        os.makedirs(os.path.join(root, "tmp"))
        self.port = free_port_pair()
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_CACHE_HOME=os.path.join(root, "cache"),
                   TMPDIR=os.path.join(root, "tmp"), VORNA_CRASH_DETECTION="0")
        self.process = subprocess.Popen([editor, "--mcp=%d" % self.port, project], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def log(self):
        """The engine's log and the console's (the user-facing lines)."""
        text = ""
        for name in ("VORNA.log", "APP.log"):
            try:
                with open(os.path.join(self.logs, name), encoding="utf-8", errors="replace") as file:
                    text += file.read()
            except FileNotFoundError:
                pass
        return text

    def wait_for_log(self, pattern, limit=120):
        deadline = time.time() + limit
        while time.time() < deadline:
            if re.search(pattern, self.log()):
                return True
            if self.process.poll() is not None:
                return False
            time.sleep(0.1)
        return False

    def window(self):
        for _ in range(600):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", MAIN_WINDOW], capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            time.sleep(0.1)
        return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def watch_splash(limit=120):
    """Polls the screen from the editor's start until its main window shows; returns what was seen of
    the splash window: its geometry and the colour at the middle of its top row."""
    seen = {}
    deadline = time.time() + limit
    while time.time() < deadline:
        if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", MAIN_WINDOW], capture_output=True).returncode == 0:
            break
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", SPLASH_WINDOW], capture_output=True, text=True).stdout.split()
        if found and "band" not in seen:
            shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]], capture_output=True, text=True).stdout
            geometry = dict(entry.split("=") for entry in shell.splitlines() if "=" in entry)
            band = pixel_at(int(geometry["X"]) + int(geometry["WIDTH"]) // 2, int(geometry["Y"]) + 2)
            # A reading is kept only if the splash was still there after it.
            still_shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", SPLASH_WINDOW], capture_output=True).returncode == 0
            seen["geometry"] = geometry
            if still_shown and band != (0, 0, 0):
                seen["band"] = band
        time.sleep(0.02)
    return seen


def free_port_pair():
    """A TCP port whose successor (the HTTP transport's) is free too."""
    for _ in range(50):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        if port < 65535:
            with socket.socket() as second:
                try:
                    second.bind(("127.0.0.1", port + 1))
                    return port
                except OSError:
                    pass
    raise RuntimeError("no free port pair")


def press(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True)


def crate_ids(mcp):
    return re.findall(r"- Crate \(UUID: (\d+)\)", mcp.call("search_entities", {"namePattern": "Crate"})["result"])


def wait_for(condition, limit=10):
    deadline = time.time() + limit
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


def main():
    editor, fixture, script_source = sys.argv[1], sys.argv[2], sys.argv[3]
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: skipped (run under xvfb-run)")
        sys.exit(SKIPPED)
    failures = []

    def check(condition, text):
        print(("ok: " if condition else "FAILED: ") + text)
        if not condition:
            failures.append(text)

    root = tempfile.mkdtemp(prefix="shortcuts-")
    project_folder = os.path.join(root, os.path.basename(fixture))
    shutil.copytree(fixture, project_folder)
    # A real C# source keeps the compiler busy long enough for a second Ctrl+B to land mid-build.
    sources = os.path.join(project_folder, "Assets", "Scripts", "Source")
    os.makedirs(sources, exist_ok=True)
    shutil.copy(script_source, sources)
    project = next(os.path.join(project_folder, name) for name in os.listdir(project_folder) if name.endswith(".vproj"))
    app = Editor(editor, project, root)
    try:
        splash = watch_splash()
        geometry = splash.get("geometry", {})
        print("splash window: %s, top band %s" % (geometry, splash.get("band")))
        check(geometry.get("WIDTH") == "960" and geometry.get("HEIGHT") == "480", "a 960 x 480 splash window shows before the editor's window")
        band = splash.get("band")
        check(band is not None and all(abs(a - b) <= 8 for a, b in zip(band, SPLASH_BAND)), "the splash shows its picture")
        if not app.wait_for_log(r"MCP server listening on 127\.0\.0\.1: TCP %d" % app.port):
            print(app.log())
            sys.exit("the editor did not start its MCP server")
        window = app.window()
        if not window:
            sys.exit("the editor's window did not appear")
        # With no window manager the keyboard follows the pointer unless a window is focused.
        if not wait_for(lambda: subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True).returncode == 0):
            sys.exit("the editor's window cannot take the keyboard focus")
        mcp = McpClient(app.port)

        scene = os.path.join(project_folder, "Assets", "Scenes", "Start.vscene")
        before = os.stat(scene).st_mtime_ns
        time.sleep(0.05)
        press("ctrl+s")
        check(app.wait_for_log(r"Saving scene Start to " + re.escape(scene), 20), "Ctrl+S logs the scene save")
        check(wait_for(lambda: os.stat(scene).st_mtime_ns != before), "Ctrl+S rewrites the scene file")

        solution = next((os.path.join(project_folder, name) for name in os.listdir(project_folder) if name.endswith(".sln")), None)
        check(solution is not None, "the opened project has its solution file")
        if solution:
            kept = solution + ".kept"
            os.rename(solution, kept)
            time.sleep(LOG_FLUSH)
            lines_before = len(app.log().splitlines())
            press("ctrl+b")
            time.sleep(LOG_FLUSH)
            check(len(app.log().splitlines()) == lines_before, "Ctrl+B without a solution logs nothing")
            os.rename(kept, solution)
            reloads_before = app.log().count("Reloading C# assemblies")
            builds_before = app.log().count("[ScriptBuilder] Wrote script solution")
            press("ctrl+b", "ctrl+b")
            check(app.wait_for_log(r"(?s)(Reloading C# assemblies.*){%d}" % (reloads_before + 1), 60), "Ctrl+B builds and reloads C#")
            time.sleep(LOG_FLUSH)
            check(app.log().count("[ScriptBuilder] Wrote script solution") == builds_before + 1, "two quick Ctrl+B presses start one build")
            check(app.log().count("Reloading C# assemblies") == reloads_before + 1, "C# reloads once")

        created = re.search(r"UUID: (\d+)", mcp.call("create_entity", {"name": "Crate"})["result"]).group(1)
        mcp.call("select_entity", {"entityID": created})
        press("ctrl+d")
        both = wait_for(lambda: next((ids for ids in [crate_ids(mcp)] if len(ids) == 2), None))
        check(both is not None, "Ctrl+D duplicates the selected Crate")
        copy = next(iter(set(both or []) - {created}), None)
        press("ctrl+z")
        check(wait_for(lambda: crate_ids(mcp) == [created]), "Ctrl+Z removes the copy")
        press("ctrl+y")
        check(wait_for(lambda: sorted(crate_ids(mcp)) == sorted([created, copy])), "Ctrl+Y brings the copy back with its UUID")

        press("ctrl+0")
        modes = []
        deadline = time.time() + 30
        while time.time() < deadline and (not modes or modes[-1] != "Play"):
            mode = mcp.call("harness/get_scene_state_mode")["name"]
            if not modes or modes[-1] != mode:
                modes.append(mode)
        print("modes after Ctrl+0: %s" % modes)
        check(modes and modes[-1] == "Play" and set(modes) <= {"Edit", "Preparing", "Play"}, "Ctrl+0 plays the scene")
        press("ctrl+0")
        check(wait_for(lambda: mcp.call("harness/get_scene_state_mode")["name"] == "Edit", 20), "a second Ctrl+0 stops it")
    finally:
        app.stop()
        if failures:
            print("".join(app.log().splitlines(keepends=True)[-60:]))
        shutil.rmtree(root, ignore_errors=True)
    if failures:
        sys.exit("%d shortcut checks failed" % len(failures))


if __name__ == "__main__":
    main()
