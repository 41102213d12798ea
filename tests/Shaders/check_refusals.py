#!/usr/bin/env python3
"""Runs the shader packer on tiny GLSL programs it must refuse and checks that each fails, names the
file and the culprit, and leaves no pack behind; then one program it must accept.

    check_refusals.py <ShaderPacker> <work folder>
"""
import json
import shutil
import subprocess
import sys
from pathlib import Path

HEAD = "#version 450\n"
FRAGMENT_OUT = "layout(location = 0) out vec4 o_Color;\n"
VERTEX = "#pragma stage vertex\nvoid main() { gl_Position = vec4(0.0); }\n"

# name, source, text the error must contain
REFUSALS = [
    ("CombinedSampler", HEAD + VERTEX + "#pragma stage fragment\nlayout(set = 0, binding = 0) uniform sampler2D u_Albedo;\n"
     + FRAGMENT_OUT + "void main() { o_Color = texture(u_Albedo, vec2(0.5)); }\n", "'u_Albedo' is a combined image sampler (sampler2D)"),
    ("CombinedCube", HEAD + VERTEX + "#pragma stage fragment\nlayout(set = 1, binding = 2) uniform samplerCube u_Sky[2];\n"
     + FRAGMENT_OUT + "void main() { o_Color = texture(u_Sky[1], vec3(1.0)); }\n", "'u_Sky' is a combined image sampler (samplerCube)"),
    ("EmptyStage", HEAD + VERTEX + "#pragma stage fragment\n// nothing here yet\n\n", "stage 'frag' has no code"),
    ("NoStages", HEAD + "void main() {}\n", "no '#pragma stage' line"),
    ("UnknownStage", HEAD + "#pragma stage geometry\nvoid main() {}\n", "unknown stage 'geometry'"),
    ("RepeatedStage", HEAD + VERTEX + VERTEX, "stage 'vertex' appears twice"),
    ("PushBlockTooLarge", HEAD + "#pragma stage vertex\nlayout(push_constant) uniform Push { mat4 A; mat4 B; vec4 C; } u_Push;\n"
     "void main() { gl_Position = u_Push.A * u_Push.B * u_Push.C; }\n", "push block 'u_Push' is 144 bytes; at most 128"),
    ("CompileError", HEAD + "#pragma stage vertex\nvoid main() { gl_Position = undeclared; }\n", "glslc failed"),
]

ACCEPTED = HEAD + "#pragma stage vertex\nlayout(push_constant) uniform Push { mat4 A; mat4 B; } u_Push;\n" \
    "void main() { gl_Position = u_Push.A * u_Push.B * vec4(1.0); }\n"


def run(packer, folder, name, source):
    case = folder / name
    case.mkdir(parents=True)
    (case / f"{name}.glsl").write_text(source)
    (case / "ShaderPack.json").write_text(json.dumps({"programs": [{"key": f"Resources/Shaders/{name}.glsl", "source": f"{name}.glsl"}]}))
    pack = case / "ShaderPack.vsp"
    result = subprocess.run([packer, "--manifest", str(case / "ShaderPack.json"), "--output", str(pack)], capture_output=True, text=True)
    return result, pack


def main():
    packer, folder = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(folder, ignore_errors=True)
    failures = []
    for name, source, expected in REFUSALS:
        result, pack = run(packer, folder, name, source)
        output = result.stdout + result.stderr
        if result.returncode == 0 or expected not in output or f"{name}.glsl" not in output or pack.exists():
            failures.append(f"{name}: status {result.returncode}, pack {'written' if pack.exists() else 'absent'}, "
                            f"expected '{expected}' in:\n{output}")
    # 128 bytes is the limit itself, not over it.
    result, pack = run(packer, folder, "PushBlockAtLimit", ACCEPTED)
    if result.returncode != 0 or not pack.exists():
        failures.append(f"PushBlockAtLimit: refused:\n{result.stdout}{result.stderr}")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"check_refusals: {len(REFUSALS) - len(failures) + 1} of {len(REFUSALS) + 1} cases as expected")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
