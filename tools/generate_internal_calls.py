#!/usr/bin/env python3
"""Writes the registration of every internal call and the managed declarations that match it.

Reads the declarations of the internal-call headers in the ScriptGlue folder. A declaration is one
line inside `namespace Vorna::InternalCalls`, of the form

    ReturnType Family_Method(Type name, Type name);

using only the types of TYPES below. Files are taken in alphabetical order of their names and
calls in the order they are declared; that order is the registration order.

Outputs: a C++ unit defining InternalCalls::RegisterInternalCalls (one registration a call) and the
C# class Vorna.InternalCalls with one extern a call.
"""

import argparse
import pathlib
import re
import sys

# Native type -> managed type as an extern parameter or result. Vectors and records travel by
# pointer: a const pointer is an input (ref), any other pointer an output (out).
TYPES = {
    "void": "void",
    "bool": "bool",  # one byte on both sides
    "uint8_t": "byte",
    "int32_t": "int",
    "uint32_t": "uint",
    "int64_t": "long",
    "uint64_t": "ulong",
    "float": "float",
    "double": "double",
    "glm::vec2": "Vector2",
    "glm::vec3": "Vector3",
    "glm::vec4": "Vector4",
    "glm::quat": "Quaternion",
    "glm::mat4": "Matrix4",
    "Transform": "Transform",
    "Tessel::String": "NativeString",
    "Tessel::ReflectionType": "NativeType",
    "Script::HostString": "IntPtr",
    "ColliderMaterial": "ColliderMaterial",
    "RaycastData": "RaycastData",
    "ShapeQueryData": "ShapeQueryData",
    "SceneQueryHitInterop": "SceneQueryHitInterop",
    "RaycastData2D": "RaycastData2D",
}
# Types that only travel as addresses managed code holds and passes back.
OPAQUE_POINTERS = {"void*", "const void*", "const uint8_t*", "Tessel::ManagedObject*"}

# Calls that may block or call back into managed code keep the runtime's ordinary thread
# transition; every other call is registered in the raw form, which skips it.
ORDINARY_CALLS = {
    "Application_Quit",
    "Auth_Login",
    "CommandManager_SetupDataset",
    "Entity_CreateComponent",
    "Entity_RemoveComponent",
    "ExternalActionGate_SetGateActive",
    "ExternalActionGate_SignalActionReady",
    "GrpcCapture_CaptureCameraRGBA",
    "GrpcCapture_CaptureViewportRGBA",
    "GrpcStepCapture_Submit",
    "GrpcStepCapture_WaitAndGetCount",
    "Http_Get",
    "Http_Post",
    "Hub_GetCurrentUser",
    "Hub_GetMyOrganizations",
    "Hub_GetActiveOrganization",
    "Hub_SwitchOrganization",
    "Hub_GetOrganizationMembers",
    "Hub_GetOrganizationStats",
    "Net_Client_ConnectToServer",
    "Net_Client_Destructor",
    "Net_Client_Disconnect",
    "Net_Server_Destructor",
    "Net_Server_Start",
    "Net_Server_Stop",
    "Policy_BatchInference",
    "Policy_Load",
    "Scene_CreateEntity",
    "Scene_DestroyAllChildren",
    "Scene_DestroyEntity",
    "Scene_InstantiateChildPrefab",
    "Scene_InstantiateChildPrefabWithT",
    "Scene_InstantiateChildPrefabWithTR",
    "Scene_InstantiateChildPrefabWithTRS",
    "Scene_InstantiatePrefab",
    "Scene_InstantiatePrefabWithT",
    "Scene_InstantiatePrefabWithTR",
    "Scene_InstantiatePrefabWithTRS",
    "SceneManager_LoadScene",
    "SceneManager_LoadSceneByID",
    "ScriptComponent_GetInstance",
}

# Calls that free the text they receive; managed code must not free it again.
FREES_TEXT = {"Log_LogMessage", "Message_Info", "Message_Warning", "Message_Error", "Message_Success"}

DECLARATION = re.compile(r"^(?P<result>[\w:<>* ]+?)\s+(?P<name>[A-Z][A-Za-z0-9]*_\w+)\((?P<params>[^()]*)\);\s*$")
ARRAY = re.compile(r"^Tessel::Array<[\w:]+>$")


class GeneratorError(Exception):
    pass


def managed_type(native, where, is_result=False):
    native = " ".join(native.split())
    if native in OPAQUE_POINTERS or (is_result and native.endswith("*")):
        return "IntPtr"
    if ARRAY.match(native):
        return "NativeArray"
    if ARRAY.match(native.rstrip("*").strip()) and native.endswith("*"):
        return "out NativeArray"
    if native.endswith("*"):
        pointee = native[:-1].strip()
        is_input = pointee.startswith("const ")
        pointee = pointee[len("const "):] if is_input else pointee
        if pointee not in TYPES or pointee == "void":
            raise GeneratorError(f"{where}: no managed form for '{native}'")
        return ("ref " if is_input else "out ") + TYPES[pointee]
    if native not in TYPES:
        raise GeneratorError(f"{where}: no managed form for '{native}'")
    return TYPES[native]


def parse_header(path):
    calls = []
    inside = False
    for number, line in enumerate(path.read_text().splitlines(), 1):
        stripped = line.strip()
        if stripped.startswith("namespace Vorna::InternalCalls"):
            inside = True
            continue
        if stripped.startswith("} // namespace Vorna::InternalCalls"):
            inside = False
            continue
        if not inside or not stripped or stripped.startswith(("//", "constexpr", "struct", "enum", "}", "{")):
            continue
        match = DECLARATION.match(stripped)
        if not match:
            raise GeneratorError(f"{path.name}:{number}: not an internal-call declaration: {stripped}")
        where = f"{path.name}:{number}"
        params = []
        for param in filter(None, (p.strip() for p in match.group("params").split(","))):
            native, _, name = param.rpartition(" ")
            if not native or not name.isidentifier():
                raise GeneratorError(f"{where}: parameter needs a type and a name: '{param}'")
            params.append((managed_type(native, where), name))
        calls.append({
            "name": match.group("name"),
            "result": managed_type(match.group("result"), where, is_result=True),
            "params": params,
            "header": path.name,
        })
    return calls


def collect(glue_dir, check_tables=True):
    calls = []
    for header in sorted(glue_dir.glob("*Calls.h"), key=lambda p: p.name):
        calls.extend(parse_header(header))
    names = [call["name"] for call in calls]
    duplicates = sorted({name for name in names if names.count(name) > 1})
    if duplicates:
        raise GeneratorError("declared more than once: " + ", ".join(duplicates))
    unknown = (ORDINARY_CALLS | FREES_TEXT) - set(names)
    # A renamed call would otherwise quietly lose its mark and be registered in the raw form.
    if check_tables and unknown:
        raise GeneratorError("the tables name calls nobody declares: " + ", ".join(sorted(unknown)))
    return calls


def write_if_changed(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def native_unit(calls):
    headers = sorted({call["header"] for call in calls})
    lines = ["// Generated from the ScriptGlue headers; do not edit.", "",
             '#include "Vorna/Script/ScriptGlue.h"', "",
             '#include "Vorna/Script/ScriptGlue/BoundaryCall.h"']
    lines += [f'#include "Vorna/Script/ScriptGlue/{header}"' for header in headers]
    lines += ['#include "Tessel/Assembly.h"', "", "namespace Vorna::InternalCalls {", "",
              "void RegisterInternalCalls(Tessel::ManagedAssembly& assembly)", "{"]
    for call in calls:
        name = call["name"]
        raw = "false" if name in ORDINARY_CALLS else "true"
        lines.append(f'\tassembly.AddInternalCall("Vorna.InternalCalls", "{name}", '
                     f'reinterpret_cast<void*>(&BoundaryCall<"{name}", &{name}>::Call), {raw});')
    lines += ["}", "", "} // namespace Vorna::InternalCalls", ""]
    return "\n".join(lines)


def managed_class(calls):
    lines = ["// Generated from the ScriptGlue headers; do not edit.", "",
             "using System;", "using System.Runtime.CompilerServices;", "using Tessel.Managed;", "",
             "namespace Vorna", "{",
             "\t// The engine's native calls, bound by name when the engine loads this assembly.",
             "\tpublic static class InternalCalls", "\t{"]
    for call in calls:
        params = ", ".join(f"{kind} {name}" for kind, name in call["params"])
        if call["name"] in FREES_TEXT:
            lines.append("\t\t[NativeFreesText]")
        lines.append("\t\t[MethodImpl(MethodImplOptions.InternalCall)]")
        lines.append(f"\t\tpublic static extern {call['result']} {call['name']}({params});")
    lines += ["\t}", "}", ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--glue-dir", required=True, type=pathlib.Path)
    parser.add_argument("--native-out", required=True, type=pathlib.Path)
    parser.add_argument("--managed-out", required=True, type=pathlib.Path)
    parser.add_argument("--no-table-check", action="store_true",
                        help="allow the tables to name calls the folder does not declare (for a partial folder)")
    args = parser.parse_args()
    try:
        calls = collect(args.glue_dir, check_tables=not args.no_table_check)
    except GeneratorError as error:
        print(f"generate_internal_calls: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.native_out, native_unit(calls))
    write_if_changed(args.managed_out, managed_class(calls))
    return 0


if __name__ == "__main__":
    sys.exit(main())
