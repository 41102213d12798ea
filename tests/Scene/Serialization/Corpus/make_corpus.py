#!/usr/bin/env python3
"""Writes damaged copies of scene files for the scene file round-trip test.

Every output is one seed scene with one to three damages: a value (or a number used as a map key)
replaced by an awkward one (out of range for its type, negative, not a number, the wrong kind of
node, a byte that is no character), lines deleted or repeated, a line's indentation changed, or
the text cut short. Most outputs damage one value each, walking the first line of every key path
of each seed in turn, so that every key the reader knows meets a value outside its range: integers
and names get the value most likely to show a narrowing read, other values a random awkward one.
The rest mix damages at random.

The same arguments always give the same files. Standard library only.

    make_corpus.py --out DIR [--seed N] [--mixed-per-scene N] [--values-per-line N] SEED.vscene...
"""

import argparse
import pathlib
import random
import re
import shutil
import zlib

# Values that sit on or just past the edges of the types scene files store, and nodes of the
# wrong kind.
INTEGERS = [
    "-1", "0", "1", "2", "3", "5", "127", "128", "255", "256", "-129", "32767", "32768", "65535",
    "65536", "-32769", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295",
    "4294967296", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
    "18446744073709551615", "18446744073709551616", "+7", "007", "0x10",
]
FLOATS = [
    "0.5", "-0.5", "-0", "1e-45", "1e-39", "3.4028235e38", "3.5e38", "-3.5e38", "1e39", "1e308",
    "1.7976931348623157e308", "1e309", "4.9e-324", ".nan", ".NaN", ".inf", "-.inf", "+.Inf",
    "0.1", "1e-7", "123456789.123",
]
TEXTS = [
    '""', "~", "null", "x", "true", "no", "Both", "server", "'a: b'", '"\\x7f"', '"\\xff"',
    '"\\x00"', '"\\x04"', '"\\x80"', "A", "'#'", '"\\t"', "../../outside", "/etc", "é", '"\\u2603"',
]
NODES = ["[]", "{}", "[1, 2]", "[1, 2, 3]", "[1, 2, 3, 4]", "[1, 2, 3, 4, 5]", "{a: 1}", "[x, y, z]", "[.nan, .inf, -.inf]"]
POOL = INTEGERS + FLOATS + TEXTS + NODES

KEY_VALUE = re.compile(r"^(?P<lead>\s*(?:- )?)(?P<key>[^\s:#\-\[{][^:#]*?):(?P<gap> )(?P<value>\S.*)$")
ITEM_VALUE = re.compile(r"^(?P<lead>\s*- )(?P<value>[^\s{\[].*)$")
FLOW = re.compile(r"^\[(?P<items>[^\[\]]*)\]$")
ANY_KEY = re.compile(r"^(?P<lead>\s*(?:- )?)(?P<key>[^\s:#\-\[{][^:#]*?):(\s|$)")
NUMERIC_KEY = re.compile(r"^(?P<lead>\s*)(?P<number>\d+):(?P<rest>.*)$")


def value_lines(lines):
    """Indices and matches of the lines that hold one scalar or flow value."""
    found = []
    for index, line in enumerate(lines):
        match = KEY_VALUE.match(line) or ITEM_VALUE.match(line)
        if match:
            found.append((index, match))
    return found


def key_paths(lines):
    """For each line, the keys that lead to it from the document's root ("Entities/TransformComponent/
    Scale"); list items add nothing, so the same key of two entities has the same path."""
    paths = []
    open_keys = []  # (indentation, key) of the maps enclosing the current line
    for line in lines:
        match = ANY_KEY.match(line)
        if match:
            indentation = len(match.group("lead"))
            while open_keys and open_keys[-1][0] >= indentation:
                open_keys.pop()
            open_keys.append((indentation, match.group("key")))
        paths.append("/".join(key for _, key in open_keys) + ("" if match else "/-"))
    return paths


def first_of_each_path(lines, found):
    """The lines of `found` whose key path no earlier line of `found` has: one damage per key the
    reader knows is enough, as every entity's copy of a key is read by the same code."""
    paths = key_paths(lines)
    seen = set()
    kept = []
    for index, match in found:
        if paths[index] not in seen:
            seen.add(paths[index])
            kept.append((index, match))
    return kept


def numeric_key_lines(lines):
    """Indices and matches of the map entries keyed by a number (material slots, graph inputs)."""
    return [(index, match) for index, line in enumerate(lines) if (match := NUMERIC_KEY.match(line))]


def own_kind(value):
    """The awkward values for a line that now holds `value`: numbers for numbers; for text, other
    text, nodes of the wrong kind and the integers that enumerations stored by name also take."""
    flow = FLOW.match(value)
    if flow:
        items = [item.strip() for item in flow.group("items").split(",") if item.strip()]
        damaged = []
        for index in range(len(items)):
            for awkward in ["-1", "4294967296", "1e39", ".nan", "x", "~", "[]"]:
                damaged.append("[" + ", ".join(items[:index] + [awkward] + items[index + 1:]) + "]")
        damaged.append("[" + ", ".join(items[:-1]) + "]")
        damaged.append("[" + ", ".join(items + ["0"]) + "]")
        return damaged
    if re.fullmatch(r"-?\d+", value):
        return INTEGERS + FLOATS[:4]
    if re.fullmatch(r"[-+]?(\d+\.?\d*(e[-+]?\d+)?|\.nan|\.inf|-\.inf)", value, re.IGNORECASE):
        return FLOATS + INTEGERS[:4]
    return TEXTS + NODES + ["-1", "3", "7", "4294967296"]


def replacement(rng, value):
    """An awkward value for `value`: most often one of its own kind, sometimes any."""
    return rng.choice(own_kind(value) if rng.random() < 0.75 else POOL)


def edge_value(value):
    """The one awkward value that most often shows a reader taking what its writer cannot give
    back, or None: for an integer, the largest 32-bit pattern (a narrowing read keeps low bits
    that the writer then writes as a negative number); for a bare word such as an enumeration's
    name, an integer code that names nothing."""
    if re.fullmatch(r"-?\d+", value):
        return "4294967295"
    if re.fullmatch(r"[A-Za-z_]\w*", value) and value not in ("true", "false"):
        return "7"
    return None


def awkward_values(rng, value, count):
    """`count` different awkward values for `value`, its edge value first (every one of its kind
    for 0)."""
    own = own_kind(value)
    if count == 0:
        return own
    edge = edge_value(value)
    picked = [edge] if edge else [replacement(rng, value)]
    others = [candidate for candidate in own if candidate not in picked]
    return picked + rng.sample(others, min(count - 1, len(others)))


def set_value(rng, lines, index, match):
    lines[index] = line_with(match, replacement(rng, match.group("value")))


def line_with(match, value):
    if "key" in match.groupdict():
        return f"{match.group('lead')}{match.group('key')}:{match.group('gap')}{value}"
    return f"{match.group('lead')}{value}"


def delete_lines(rng, lines):
    start = rng.randrange(len(lines))
    del lines[start:start + rng.choice([1, 1, 1, 2, 3, 6])]


def duplicate_lines(rng, lines):
    start = rng.randrange(len(lines))
    block = lines[start:start + rng.choice([1, 1, 2, 4, 8])]
    lines[start:start] = block


def reindent_lines(rng, lines):
    start = rng.randrange(len(lines))
    shift = rng.choice([-4, -2, -1, 1, 2, 4])
    for index in range(start, min(len(lines), start + rng.choice([1, 1, 2, 5]))):
        line = lines[index]
        lines[index] = " " * shift + line if shift > 0 else line[min(-shift, len(line) - len(line.lstrip(" "))):]


def damage_value(rng, lines):
    candidates = value_lines(lines)
    if candidates:
        set_value(rng, lines, *rng.choice(candidates))


STRUCTURAL = [damage_value, damage_value, delete_lines, duplicate_lines, reindent_lines]


def random_damage(rng, text):
    lines = text.split("\n")
    for _ in range(rng.choice([1, 1, 2, 3])):
        if lines:
            rng.choice(STRUCTURAL)(rng, lines)
    damaged = "\n".join(lines)
    if rng.random() < 0.15:
        damaged = damaged[: rng.randrange(len(damaged) + 1)]
    return damaged


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True, type=pathlib.Path, help="folder to (re)create with the damaged files")
    parser.add_argument("--seed", type=int, default=20240611)
    parser.add_argument("--mixed-per-scene", type=int, default=40, help="files with mixed damages per seed scene")
    parser.add_argument("--values-per-line", type=int, default=1,
                        help="awkward values tried on each value line, each in a file of its own; 0 for every value of the "
                             "line's kind (tens of thousands of files, for a deep run by hand)")
    parser.add_argument("scenes", nargs="+", type=pathlib.Path)
    arguments = parser.parse_args()

    shutil.rmtree(arguments.out, ignore_errors=True)
    arguments.out.mkdir(parents=True)
    written = 0

    def write(name, text):
        nonlocal written
        (arguments.out / f"{name}.vscene").write_text(text, encoding="utf-8")
        written += 1

    for scene in arguments.scenes:
        text = scene.read_text(encoding="utf-8")
        # Seeded per scene, so adding a seed scene leaves the other scenes' files as they were.
        rng = random.Random(arguments.seed ^ zlib.crc32(scene.name.encode()))
        lines = text.split("\n")
        for number, (index, match) in enumerate(first_of_each_path(lines, value_lines(lines))):
            values = awkward_values(rng, match.group("value"), arguments.values_per_line)
            for variant, value in enumerate(values):
                damaged = list(lines)
                damaged[index] = line_with(match, value)
                write(f"{scene.stem}-value-{number:04d}-{variant:02d}", "\n".join(damaged))
        for number, (index, match) in enumerate(numeric_key_lines(lines)):
            # A number far past any real slot count first: the writer lists every slot below it.
            others = [key for key in INTEGERS if key != "2147483648"]
            keys = ["2147483648"] + rng.sample(others, min(arguments.values_per_line - 1, len(others))) if arguments.values_per_line else INTEGERS
            for variant, key in enumerate(keys):
                damaged = list(lines)
                damaged[index] = f"{match.group('lead')}{key}:{match.group('rest')}"
                write(f"{scene.stem}-key-{number:04d}-{variant:02d}", "\n".join(damaged))
        for number in range(arguments.mixed_per_scene):
            write(f"{scene.stem}-mixed-{number:04d}", random_damage(rng, text))
    print(f"wrote {written} damaged scene files to {arguments.out}")


if __name__ == "__main__":
    main()
