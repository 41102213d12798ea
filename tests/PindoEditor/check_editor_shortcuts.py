"""Drives the editor's keyboard shortcuts through its real GLFW window on a virtual display.

  check_editor_shortcuts.py EDITOR SMALL_PROJECT_FOLDER   (needs DISPLAY and xdotool; skipped without)

With a copy of the "Small" project open: Ctrl+S logs "Saving scene Start to ..." and rewrites the
scene file; Ctrl+B, the project having no C# solution, starts no build."""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True, timeout=30).stdout


def wait_until(condition, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY") or shutil.which("xdotool") is None:
        print("no display or no xdotool: skipped")
        return SKIP
    editor, fixture = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        project = os.path.join(folder, "Small")
        shutil.copytree(fixture, project)
        scene = os.path.join(project, "Assets", "Scenes", "Start.vscene")
        for name in ("config", "tmp"):
            os.makedirs(os.path.join(folder, name))
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"), TMPDIR=os.path.join(folder, "tmp"), VORNA_CRASH_DETECTION="0")
        process = subprocess.Popen([editor, "--no-gpu", "--mcp=0", os.path.join(project, "Small.vproj")], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)

        def logs():
            return "".join(open(path, errors="replace").read() for path in glob.glob(os.path.join(folder, "tmp", "*", "Logs", "*.log")))

        try:
            window = wait_until(lambda: run("xdotool", "search", "--name", r"\(Small\) - Pindo Engine").split("\n")[0].strip(), 90)
            if not window:
                failures.append("the editor window with the Small project never showed")
                return report(failures, logs())
            time.sleep(1.0)
            before = os.stat(scene).st_mtime_ns
            time.sleep(0.05)  # a coarse file-system clock still sees the rewrite as newer
            run("xdotool", "windowfocus", "--sync", window)
            run("xdotool", "key", "--clearmodifiers", "ctrl+s")
            if not wait_until(lambda: "Saving scene Start to" in logs(), 20):
                failures.append("Ctrl+S logged no 'Saving scene Start to'")
            if not wait_until(lambda: os.stat(scene).st_mtime_ns != before, 10):
                failures.append("Ctrl+S left the scene file's modification time as it was")

            run("xdotool", "key", "--clearmodifiers", "ctrl+b")
            time.sleep(1.5)
            if "Building..." in logs():
                failures.append("Ctrl+B started a build although the project has no C# solution")
        finally:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        return report(failures, logs())


def report(failures, log):
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        print(log[-4000:])
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
