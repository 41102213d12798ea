"""Reading a window's pixels from the X screen (ImageMagick's import, xdotool) for the harness checks."""
import re
import subprocess
import threading

PIXEL = re.compile(r"^(\d+),(\d+): \((\d+),(\d+),(\d+)")


def region(x, y, width, height):
    """The screen's pixels in the rectangle, as {(x, y): (r, g, b)} in screen coordinates."""
    text = subprocess.run(["import", "-window", "root", "-depth", "8", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "txt:-"],
                          capture_output=True, text=True, timeout=30).stdout
    rows = [tuple(int(v) for v in match.groups()) for match in map(PIXEL.match, text.splitlines()) if match]
    if not rows:
        return {}
    # The crop is numbered from 0, unless this ImageMagick keeps the screen's offsets.
    dx = x if min(row[0] for row in rows) == 0 else 0
    dy = y if min(row[1] for row in rows) == 0 else 0
    return {(px + dx, py + dy): (r, g, b) for px, py, r, g, b in rows}


def pixel_at(x, y):
    return region(x, y, 1, 1).get((x, y))


def window_geometry(name):
    """The named window's {"X", "Y", "WIDTH", "HEIGHT"} (text values), empty when it is not found."""
    found = subprocess.run(["xdotool", "search", "--name", name], capture_output=True, text=True, timeout=30).stdout.split()
    if not found:
        return {}
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]], capture_output=True, text=True, timeout=30).stdout
    return dict(entry.split("=") for entry in shell.splitlines() if "=" in entry)


def run_and_read(command, env, read, *read_arguments):
    """Runs the harness with `read(process, lines, *read_arguments)` consuming its output on a thread
    (so the screen can be read while it still draws); returns (exit status, whole output)."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = []
    reader = threading.Thread(target=read, args=(process, lines, *read_arguments), daemon=True)
    reader.start()
    try:
        code = process.wait(timeout=280)
    except subprocess.TimeoutExpired:
        process.kill()
        code = process.wait()
    reader.join(timeout=60)
    return code, "".join(lines)
