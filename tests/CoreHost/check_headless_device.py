"""Runs the core host headless with no display: on lavapipe it logs the device and GPU lines and
exits 0; with a driver file that does not exist it logs why it has no device and still exits 0."""
import os
import re
import subprocess
import sys
import tempfile

host, icd = sys.argv[1], sys.argv[2]


def run(icd_file, validation):
    with tempfile.TemporaryDirectory() as folder:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(TMPDIR=folder, VK_ICD_FILENAMES=icd_file, VORNA_VULKAN_VALIDATION="1" if validation else "0")
        result = subprocess.run([host, "--headless", "--frames=3"], env=env, capture_output=True, text=True, timeout=100)
        match = re.search(r"logs in (\S+)", result.stdout)
        log = open(os.path.join(match.group(1), "VORNA.log")).read() if match else ""
        return result.returncode, log, result.stdout + result.stderr


failures = []


def expect(condition, what, output):
    if not condition:
        failures.append(what + "\n" + output[-4000:])


code, log, output = run(icd, True)
expect(code == 0, "lavapipe run exited %d" % code, output + log)
enabled = log.split("Enabled Vulkan instance extensions:")[1].split("Enabled Vulkan layers:")[0] if "Enabled Vulkan instance extensions:" in log else ""
expect(enabled != "" and "surface" not in enabled, "instance extensions missing or include a surface extension", log)
for line in ("Created Vulkan device: llvmpipe", "[Renderer] GPU Info:", "[Renderer]   Vendor: Unknown", "[Renderer]   Device: llvmpipe (LLVM ",
             "[Renderer]   Version: 1"):
    expect(line in log, "missing: " + line, log)

code, log, output = run("/nonexistent/missing_icd.json", False)
expect(code == 0, "missing-driver run exited %d" % code, output + log)
expect("Cannot initialize a VULKAN graphics device." in log, "no device failure line", log)
expect("Cannot create a Vulkan instance" in log, "no reason for the failure", log)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
