#!/usr/bin/env bash
# Sourced by scripts/setup.sh. Brings the fitted tables of linearly transformed cosines (area-light
# shading) as three.js ships them: RectAreaLightTexturesLib.js of the npm package `three` (MIT), with
# its licence, into PREFIX/three. The build converts the tables to half floats
# (tools/convert_ltc_tables.py); nothing else of the package is used or kept.

VORNA_THREE_VERSION="0.170.0"

# install_three PREFIX
install_three() {
  local prefix=${1:?install_three needs a prefix}
  local dest="$prefix/three"
  local stamp="$dest/.vorna-three"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$VORNA_THREE_VERSION" ] && [ -f "$dest/RectAreaLightTexturesLib.js" ]; then
    return 0
  fi
  if ! command -v npm >/dev/null 2>&1; then
    echo "[setup] npm not found: cannot fetch three's area-light tables" >&2
    return 1
  fi
  echo "[setup] installing three $VORNA_THREE_VERSION's area-light tables into $dest"
  # Unpacked beside the destination and renamed into place, so an interrupted run leaves no half tree.
  (
    set -euo pipefail
    mkdir -p "$prefix"
    work=$(mktemp -d "$prefix/.three-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    (cd "$work" && npm pack --silent "three@$VORNA_THREE_VERSION" >/dev/null)
    tar -xzf "$work/three-$VORNA_THREE_VERSION.tgz" -C "$work" package/examples/jsm/lights/RectAreaLightTexturesLib.js package/LICENSE
    mkdir -p "$work/out"
    mv "$work/package/examples/jsm/lights/RectAreaLightTexturesLib.js" "$work/package/LICENSE" "$work/out/"
    printf '%s\n' "$VORNA_THREE_VERSION" >"$work/out/.vorna-three"
    rm -rf "$dest"
    mv "$work/out" "$dest"
  )
}
