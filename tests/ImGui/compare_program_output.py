"""Runs a program and compares its standard output with a committed golden text; on a difference
prints a unified diff. Exit 0 when they are equal.

  compare_program_output.py PROGRAM GOLDEN"""
import difflib
import subprocess
import sys

program, golden = sys.argv[1], sys.argv[2]
result = subprocess.run([program], capture_output=True, text=True, timeout=600)
with open(golden, encoding="utf-8") as file:
    expected = file.read()
if result.returncode != 0:
    print(result.stdout[-3000:], result.stderr[-3000:])
    print("FAIL: the program exited %d" % result.returncode)
    sys.exit(1)
if result.stdout != expected:
    sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), result.stdout.splitlines(True), golden, "output"))
    print("FAIL: the output differs from the golden text")
    sys.exit(1)
print("output equals %s" % golden)
