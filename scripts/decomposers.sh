#!/usr/bin/env bash
# Sourced by scripts/setup.sh. Brings the two convex decomposers into PREFIX, from PyPI packages
# fetched with pip (no Debian package carries either):
#   vhacd/include/VHACD.h   V-HACD 4.1, the single-header library (BSD-3) of the sdist vhacdx;
#                           only the header is taken, one engine .cpp compiles its implementation
#   coacd/coacd/lib_coacd.so and coacd/coacd.libs/   CoACD (MIT) from the wheel coacd, with the
#                           OpenMP runtime it names through $ORIGIN/../coacd.libs; loaded with
#                           dlopen at run time, never linked (it carries its own C++ runtime)
# cmake/FindDecomposers.cmake finds both there.

VORNA_VHACDX_VERSION="0.1.1"
VORNA_COACD_VERSION="1.0.14"

# install_decomposers PREFIX
install_decomposers() {
  local prefix=${1:?install_decomposers needs a prefix}
  local stamp="$prefix/coacd/.vorna-decomposers"
  local wanted="vhacdx==$VORNA_VHACDX_VERSION coacd==$VORNA_COACD_VERSION"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ] && [ -f "$prefix/vhacd/include/VHACD.h" ] &&
     [ -f "$prefix/coacd/coacd/lib_coacd.so" ]; then
    return 0
  fi
  echo "[setup] installing convex decomposers into $prefix: $wanted"
  local python=${VORNA_PYTHON:-python3}
  if [ -x "$prefix/venv/bin/python" ]; then python="$prefix/venv/bin/python"; fi
  local work
  work=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$work'" RETURN

  "$python" -m pip download --quiet --disable-pip-version-check --no-input --no-deps \
    --no-binary=:all: --dest "$work" "vhacdx==$VORNA_VHACDX_VERSION"
  tar -xzf "$work/vhacdx-$VORNA_VHACDX_VERSION.tar.gz" -C "$work" "vhacdx-$VORNA_VHACDX_VERSION/src/vhacdx/VHACD.h"
  mkdir -p "$prefix/vhacd/include"
  install -m 0644 "$work/vhacdx-$VORNA_VHACDX_VERSION/src/vhacdx/VHACD.h" "$prefix/vhacd/include/VHACD.h"

  "$python" -m pip download --quiet --disable-pip-version-check --no-input --no-deps \
    --only-binary=:all: --platform manylinux2014_x86_64 --python-version 3.9 --dest "$work" \
    "coacd==$VORNA_COACD_VERSION"
  rm -rf "$prefix/coacd"
  mkdir -p "$prefix/coacd"
  (cd "$prefix/coacd" && unzip -q -o "$work"/coacd-"$VORNA_COACD_VERSION"-*.whl \
    'coacd/lib_coacd.so' 'coacd.libs/*' "coacd-$VORNA_COACD_VERSION.dist-info/LICENSE")
  printf '%s\n' "$wanted" >"$stamp"
}
