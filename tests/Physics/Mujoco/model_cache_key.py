#!/usr/bin/env python3
"""Computes, independently of the engine, the compiled-model cache key of the small fixture that
MujocoModelCacheTests.KeyOfATwoProxySceneMatchesTheIndependentComputation builds, and prints it as
the 16 hex digits of the cache file name. Run it after changing that fixture and paste the result
into the test.

The fixture: the MuJoCo scene asset "sphere.xml" (tests/Fixtures/Mujoco) with handle 42 and its
Z-up conversion on; a root at (0.5, 0, 0); a box proxy 1001 at (1, 0.5, -2), turned 0.5 rad about
Y, scaled (2, 1, 1); an empty entity 900 at (0, 1, 0) holding a sphere proxy 1002 of radius 0.25
with a default hinge joint at (0, 0, 0.3). Every other field keeps its component default.
"""

import pathlib
import struct

FNV_OFFSET = 14695981039346656037
FNV_PRIME = 1099511628211
MASK = (1 << 64) - 1
MUJOCO_VERSION = 3007000  # MuJoCo 3.7.0


class Key:
    def __init__(self):
        self.h = FNV_OFFSET

    def word(self, value):
        self.h = ((self.h ^ (value & MASK)) * FNV_PRIME) & MASK

    def raw(self, data):
        for b in data:
            self.h = ((self.h ^ b) * FNV_PRIME) & MASK

    def floats(self, *values):
        self.raw(struct.pack("<%df" % len(values), *values))

    def i32(self, *values):
        self.raw(struct.pack("<%di" % len(values), *values))

    def u8(self, *values):
        self.raw(bytes(values))


def placement(key, uuid, translation, euler, scale):
    key.word(uuid)
    key.floats(*translation, *euler, *scale)


def main():
    key = Key()
    key.word(5)
    assert key.h == 0xAF63B84C8601AF60
    key.word(MUJOCO_VERSION)
    assert key.h == 0x32BFA207FD47A2E8
    key.word(42)

    # The asset's content: each file's path relative to the root file's folder, then its bytes
    # without carriage returns. sphere.xml includes nothing.
    xml = (pathlib.Path(__file__).resolve().parents[2] / "Fixtures" / "Mujoco" / "sphere.xml").read_bytes()
    key.raw(b"sphere.xml")
    key.raw(bytes(b for b in xml if b != 13))
    key.word(1)  # Z-up conversion

    friction = (1.0, 0.1, 0.01)
    unassigned = b"\xff" * 8

    # Proxy 1001, a root-level box.
    placement(key, 1001, (1.0, 0.5, -2.0), (0.0, 0.5, 0.0), (2.0, 1.0, 1.0))
    key.floats(500.0, 0.0, 0.0, 0.0, *friction)
    key.i32(1, 1, -1)
    key.raw(unassigned)

    # Proxy 1002, a sphere with a hinge, under entity 900.
    placement(key, 1002, (0.0, 0.0, 0.0), (0.0, 0.0, 0.0), (1.0, 1.0, 1.0))
    placement(key, 900, (0.0, 1.0, 0.0), (0.0, 0.0, 0.0), (1.0, 1.0, 1.0))
    key.u8(3)                                 # hinge
    key.floats(0.0, 0.0, 0.3, 0.0, 1.0, 0.0)  # position, axis
    key.u8(0)                                 # not limited
    key.floats(-3.14159, 3.14159, 0.0, 1.0, 0.1)
    key.floats(500.0, 0.25, *friction)
    key.i32(1, 1, -1)
    key.raw(unassigned)

    # No equality constraints; then the root's translation; no mesh colliders.
    key.floats(0.5, 0.0, 0.0)
    print("%016x" % key.h)


if __name__ == "__main__":
    main()
