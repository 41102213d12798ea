#!/usr/bin/env bash
# Sets up, builds the optimised program and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
bash scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNA_BUILD_TESTS=OFF
cmake --build build/release -j "$JOBS"
# The editor without a window on the sample project, serving until Ctrl+C or SIGTERM ("--frames=N"
# among the arguments ends it after N frames).
exec build/release/src/PindoEditor/PindoEditor-bin --headless build/release/src/PindoEditor/Data/DemoArena/DemoArena.vproj "$@"
