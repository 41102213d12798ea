#!/usr/bin/env python3
"""Checks a shader pack written by the build: header, sorted index, every module inside the file
and starting with the SPIR-V magic, and spirv-val accepting every module taken out of the pack.
Reads the file on its own terms (no engine code), so a writer fault cannot hide behind its reader.

    check_shader_pack.py <ShaderPack.vsp> [--spirv-val <path>]
"""
import argparse
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

SPIRV_MAGIC = 0x07230203


def fail(message):
    print(f"check_shader_pack: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pack")
    parser.add_argument("--spirv-val", default="spirv-val")
    args = parser.parse_args()

    data = Path(args.pack).read_bytes()
    if len(data) < 16 or data[:4] != b"VNSP":
        fail("the file does not start with \"VNSP\"")
    version, programs, modules = struct.unpack_from("<III", data, 4)
    if version != 1:
        fail(f"version {version}, expected 1")

    position = 16
    keys = []
    for _ in range(programs):
        if position + 16 > len(data):
            fail("the index runs past the end of the file")
        key, reflection, count = struct.unpack_from("<IQI", data, position)
        position += 16 + 4 * count
        indices = struct.unpack_from(f"<{count}I", data, position - 4 * count)
        if any(index >= modules for index in indices):
            fail(f"program {key:#010x} names a module beyond the table of {modules}")
        if reflection >= len(data):
            fail(f"program {key:#010x} has its reflection data beyond the end of the file")
        keys.append(key)
    if any(a >= b for a, b in zip(keys, keys[1:])):
        fail(f"index keys are not strictly ascending: {[hex(k) for k in keys]}")

    with tempfile.TemporaryDirectory() as folder:
        for number in range(modules):
            offset, size, _, stage, _ = struct.unpack_from("<QQHHI", data, position + 24 * number)
            if size == 0 or offset + 4 * size > len(data):
                fail(f"module {number} ({offset} + 4 x {size}) does not lie inside the {len(data)}-byte file")
            if struct.unpack_from("<I", data, offset)[0] != SPIRV_MAGIC:
                fail(f"module {number} does not start with the SPIR-V magic")
            if stage not in (0x1, 0x10, 0x20):
                fail(f"module {number} has stage {stage:#x}")
            module = Path(folder) / f"module{number}.spv"
            module.write_bytes(data[offset:offset + 4 * size])
            result = subprocess.run([args.spirv_val, "--target-env", "vulkan1.2", str(module)], capture_output=True, text=True)
            if result.returncode != 0:
                fail(f"spirv-val refused module {number}: {result.stdout}{result.stderr}")

    print(f"check_shader_pack: {programs} programs, {modules} modules, all valid")


if __name__ == "__main__":
    main()
