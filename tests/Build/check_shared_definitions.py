#!/usr/bin/env python3
"""Fails when a compile definition that names a path of the checkout is given to more than one unit.

ccache shares compiled units between clones at different paths because it hands the compiler paths
relative to the clone; a path inside a definition stays absolute, so every unit that carries one
misses the cache in any other clone (a fresh CI clone rebuilds all of them). Such a path belongs in
the generated unit of tests/Support/TestPaths.cpp.in, or on the one source file that reads it.

    check_shared_definitions.py COMPILE_COMMANDS_JSON SOURCE_DIR BUILD_DIR

Standard library only.
"""

import collections
import json
import shlex
import sys


def definitions_naming(commands, folders):
    """Maps each definition holding one of the folders' paths to the units given it."""
    units = collections.defaultdict(list)
    for entry in commands:
        arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        for argument in arguments:
            if argument.startswith("-D") and any(folder in argument for folder in folders):
                units[argument].append(entry["file"])
    return units


def main():
    commands_path, source_dir, build_dir = sys.argv[1:4]
    with open(commands_path, encoding="utf-8") as stream:
        commands = json.load(stream)
    folders = [source_dir.rstrip("/") + "/", build_dir.rstrip("/") + "/"]
    shared = {definition: files for definition, files in definitions_naming(commands, folders).items() if len(files) > 1}
    for definition, files in sorted(shared.items()):
        print(f"{definition} is given to {len(files)} units, e.g. {files[0]}")
    if shared:
        print("Paths of the checkout in definitions given to several units defeat the shared compiler cache: give")
        print("tests such a path through tests/Support/TestPaths.h, or set it on the one source file that reads it.")
        return 1
    print(f"{len(commands)} units checked: every checkout path in a definition is on one unit at most.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
