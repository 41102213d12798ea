"""Runs the core host headless on lavapipe: it loads the build's shader pack and the ImGui program
from it. Pointed at an engine root whose pack has a wrong magic, it names the pack it could not load
and, being headless, runs on without it; a start with the ImGui interface stops there, non-zero."""
import os
import re
import subprocess
import sys
import tempfile

host, icd = sys.argv[1], sys.argv[2]
failures = []


def run(folder, extra_env, headless=True):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "OVERRIDE_SOLUTION_DIR")}
    env.update(TMPDIR=folder, VK_ICD_FILENAMES=icd, VORNA_VULKAN_VALIDATION="1", **extra_env)
    result = subprocess.run([host] + (["--headless"] if headless else []) + ["--frames=2"], env=env, capture_output=True, text=True, timeout=100)
    # A run stopped by a fatal check prints no "logs in" line: its log is under the temporary folder.
    match = re.search(r"logs in (\S+)", result.stdout)
    logs = match.group(1) if match else os.path.join(folder, "PindoEngine-%d" % os.getuid(), "Logs")
    log_file = os.path.join(logs, "VORNA.log")
    log = open(log_file).read() if os.path.exists(log_file) else ""
    return result.returncode, log + result.stdout + result.stderr


def expect(condition, what, output):
    if not condition:
        failures.append(what + "\n" + output[-4000:])


with tempfile.TemporaryDirectory() as folder:
    code, log = run(folder, {})
    built_pack = os.path.join(os.path.dirname(os.path.realpath(host)), "Data", "Resources", "ShaderPack.vsp")
    expect(code == 0, "run with the built pack exited %d" % code, log)
    expect("Loaded shader pack: " + built_pack in log, "missing: Loaded shader pack: " + built_pack, log)
    expect("Loaded shader 'Resources/Shaders/ImGui.hlsl' from shader pack" in log, "missing: the ImGui shader line", log)

with tempfile.TemporaryDirectory() as folder:
    resources = os.path.join(folder, "Solution", "PindoEditor", "Resources")
    os.makedirs(resources)
    bad_pack = os.path.join(resources, "ShaderPack.vsp")
    with open(built_pack, "rb") as source, open(bad_pack, "wb") as target:
        target.write(b"XXSP" + source.read()[4:])
    code, log = run(folder, {"OVERRIDE_SOLUTION_DIR": os.path.join(folder, "Solution")})
    expect("Could not load shader pack: " + bad_pack in log, "missing: Could not load shader pack: " + bad_pack, log)
    expect("from shader pack" not in log, "a shader was loaded without a pack", log)
    expect(code == 0 and "ran 2 of 2 frames" in log, "headless run without its pack did not go on (exit %d)" % code, log)

    # Without --headless the host shows the ImGui interface (in a null window here, no display):
    # the same pack stops it at once, non-zero, naming the pack.
    code, log = run(folder, {"OVERRIDE_SOLUTION_DIR": os.path.join(folder, "Solution")}, headless=False)
    expect(code != 0, "windowed start without its pack exited 0", log)
    expect("Could not load shader pack: " + bad_pack in log, "windowed start: missing the pack's name", log)
    expect("ran 2 of 2 frames" not in log, "windowed start without its pack ran frames", log)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
