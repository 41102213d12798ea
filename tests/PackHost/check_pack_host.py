#!/usr/bin/env python3
"""Builds, dumps and runs the "Packs" fixture project through PindoPackHost, and checks the pack
against the format read here independently of the engine: header, index layout, the shared
collider's entries, the dump, the runtime load, the version check and builds killed mid-way."""

import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HOST, FIXTURE = sys.argv[1], sys.argv[2]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(*args, env=None):
    result = subprocess.run([HOST, *args], capture_output=True, text=True, timeout=120, env=env)
    logs = re.search(r"Logs in (.*)", result.stdout)
    return result, logs.group(1).strip() if logs else None


def read_index(path):
    data = open(path, "rb").read()
    magic, version, build, app_offset, app_size, scene_count = struct.unpack_from("<4sIQQQI", data, 0)
    at, scenes = 36, {}
    for _ in range(scene_count):
        handle, offset, size, flags, count = struct.unpack_from("<QQQHI", data, at)
        at += 30
        assets = {}
        for _ in range(count):
            asset, a_offset, a_size, a_type, a_flags, pad = struct.unpack_from("<QQQHHI", data, at)
            assets[asset] = (a_offset, a_size, a_type)
            at += 32
        scenes[handle] = (offset, size, assets)
    return data, magic, version, build, app_offset, app_size, scenes


work = tempfile.mkdtemp(prefix="PackHost.")
# The logs folder lies in the temporary folder; a private one keeps other programs from truncating our log.
env = dict(os.environ, HOME=work, TMPDIR=work)
try:
    project = os.path.join(work, "Packs")
    shutil.copytree(FIXTURE, project)
    pack = os.path.join(project, "Assets", "AssetPack.vap")

    # Client build.
    result, logs = run("--project", os.path.join(project, "Packs.vproj"), "--build", "client", env=env)
    check(result.returncode == 0, f"--build client exits 0 (got {result.returncode}: {result.stderr})")
    data, magic, version, build, app_offset, app_size, scenes = read_index(pack)
    check(data[:4] == b"VNAP", "the pack begins with VNAP")
    check(version == 3, f"version 3 (got {version})")
    check(re.fullmatch(r"\d{12}", str(build)) is not None, f"BuildVersion has 12 digits (got {build})")
    expected_offset = 36 + sum(30 + 32 * len(assets) for _, _, assets in scenes.values())
    check(app_offset == expected_offset == 36 + (30 + 64) + (30 + 32), f"AppBinaryOffset {app_offset} == 36 + sum(30 + 32 n) = {expected_offset}")
    check(app_size == 8, f"AppBinarySize 8 without an assembly (got {app_size})")
    check(logs and "Client application binary is empty!" in open(os.path.join(logs, "APP.log")).read(), "APP.log warns of the empty binary")
    collider = [scenes[s][2].get(6001) for s in (5001, 5002)]
    check(None not in collider and collider[0][:2] == collider[1][:2], f"the shared collider's entries carry the same offset and size: {collider}")
    check(os.path.getsize(os.path.join(project, "Project.vdat")) > 60 and open(os.path.join(project, "Project.vdat"), "rb").read(4) == b"VDAT", "Project.vdat written")

    # Dump.
    result, _ = run("--dump", pack, env=env)
    lines = result.stdout.splitlines()
    check(result.returncode == 0, "--dump exits 0")
    check(lines.count("-" * 53) == 4, f"four 53-dash lines (got {lines.count('-' * 53)})")
    check(f"AssetPack Dump {pack}" in lines, "the dump names the pack")
    summary = lines[lines.index("Summary:") + 1:] if "Summary:" in lines else []
    check("  1 MeshCollider" in summary and "  1 ConvexHull" in summary, f"the shared asset counts once in the summary: {summary}")

    # Runtime: the start scene under its handle, its entities as the scene file gives them.
    result, _ = run("--runtime", project, env=env)
    check(result.returncode == 0, f"--runtime exits 0 ({result.stderr})")
    check(re.search(r"Scene 5001 \".*\" \(handle 5001\)", result.stdout) is not None, "the start scene loads under its handle")
    check('Entity 7002 "Crate" translation (1, 0.5, 2) scale (1, 1, 1)' in result.stdout, "the crate's values as in the scene file")
    check('Entity 7001 "Ground" translation (0, 0, 0) scale (10, 1, 10)' in result.stdout, "the ground's values as in the scene file")
    check("Asset 6001 MeshCollider: ready" in result.stdout and "Asset 6002 ConvexHull: ready" in result.stdout, f"assets ready after a sync:\n{result.stdout}")

    # Version check, and a file that is not a pack.
    for byte, value, message in ((4, 2, "AssetPack version 2 is not compatible with current version 3"), (0, ord("X"), None)):
        damaged = os.path.join(work, "Damaged.vap")
        bytes_ = bytearray(data)
        bytes_[byte] = value
        open(damaged, "wb").write(bytes_)
        result, logs = run("--dump", damaged, env=env)
        core_log = open(os.path.join(logs, "VORNA.log")).read() if logs else ""
        check(result.returncode != 0, f"a damaged pack (byte {byte} = {value}) does not load")
        if message:
            check(message in core_log, "the version message is logged")
        else:
            check("[error]" not in core_log, "a wrong magic fails silently")

    # Builds killed at random moments always leave a pack that reads.
    random.seed(39)
    for attempt in range(12):
        process = subprocess.Popen([HOST, "--project", os.path.join(project, "Packs.vproj"), "--build", "both"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        time.sleep(random.uniform(0.0, 1.5))
        process.send_signal(signal.SIGKILL)
        process.wait()
        result, _ = run("--dump", pack, env=env)
        check(result.returncode == 0, f"the pack reads after a build killed in attempt {attempt}")
finally:
    shutil.rmtree(work, ignore_errors=True)

print("pack host checks:", "FAILED" if failures else "passed")
sys.exit(1 if failures else 0)
