#!/usr/bin/env bash
# Sets up, builds the sanitized test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-$(pwd)/.cache/ccache}
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNA_SANITIZE=ON -DVORNA_BUILD_BENCH=OFF
cmake --build build/test -j "$JOBS"
# Tests never need a display; drop one inherited from a desktop session so they behave as in CI.
env -u DISPLAY -u WAYLAND_DISPLAY \
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir build/test --output-on-failure -j "$JOBS" --timeout 300
