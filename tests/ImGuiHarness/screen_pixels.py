"""Reading a window's pixels from the X screen (ImageMagick's import, xdotool) for the harness checks."""
import re
import subprocess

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
