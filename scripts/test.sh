#!/usr/bin/env bash
# Sets up, builds the sanitized test build and runs every test, then prints where the time went.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
source scripts/time-report.sh
JOBS=${JOBS:-$(nproc)}
BUILD_DIR=build/test

# This run's own compiler-cache counters, apart from other builds that share the cache.
export CCACHE_STATSLOG="$(pwd)/$BUILD_DIR/ccache-stats.log"
TEST_RESULTS="$(pwd)/$BUILD_DIR/test-results.xml"
mkdir -p "$BUILD_DIR"
rm -f "$CCACHE_STATSLOG" "$TEST_RESULTS"
trap 'print_time_report "$CCACHE_STATSLOG" "$TEST_RESULTS"' EXIT

timed_phase set-up bash scripts/setup.sh
timed_phase configure cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNA_SANITIZE=ON -DVORNA_BUILD_BENCH=OFF
timed_phase build cmake --build "$BUILD_DIR" -j "$JOBS"
# Tests never need a display; drop one inherited from a desktop session so they behave as in CI.
timed_phase test env -u DISPLAY -u WAYLAND_DISPLAY \
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300 --output-junit "$TEST_RESULTS"
# Tests labelled "display" skipped above; they run again on a virtual display of their own.
timed_phase display-tests xvfb-run -a -s "-screen 0 1600x900x24" \
  env ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir "$BUILD_DIR" -L display --output-on-failure -j 1 --timeout 300 --output-junit "$(pwd)/$BUILD_DIR/test-results-display.xml"
