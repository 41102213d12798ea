"""Fails when the crash handlers' object file calls anything but async-signal-safe functions.

The handlers run in a process that may have a broken heap, held locks or an overflowed stack, so
they may call only functions POSIX lists as async-signal-safe (plus Linux's getdents64 and gettid,
plain system calls) and libunwind's local unwinder, which is written to be called from signal
handlers. Anything else (malloc, stdio, C++ library calls, sanitizer runtimes) is a fault."""

import re
import subprocess
import sys

SIGNAL_SAFE = {
    "open", "open64", "read", "write", "close", "fsync", "rename", "unlink", "getpid", "gettid",
    "getdents64", "clock_gettime", "nanosleep", "sigaction", "raise", "poll", "__errno_location",
}
# libunwind's local-only unwinder (UNW_LOCAL_ONLY names its entry points _UL<arch>_...).
LOCAL_UNWINDER = re.compile(r"^_ULx86_64_[a-z_0-9]+$")


def main(objects):
    bad = []
    for path in objects:
        output = subprocess.run(["nm", "-u", path], check=True, capture_output=True, text=True).stdout
        for line in output.splitlines():
            symbol = line.split()[-1].split("@")[0]
            if symbol in SIGNAL_SAFE or LOCAL_UNWINDER.match(symbol):
                continue
            bad.append(f"{path}: {symbol}")
    if bad:
        print("calls that are not async-signal-safe:\n  " + "\n  ".join(bad))
        return 1
    print(f"only async-signal-safe calls in {len(objects)} object file(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
