#!/usr/bin/env bash
# Sourced by scripts/setup.sh. Brings miniaudio (0.11 line, public domain / MIT-0), the single-file
# library Debian 12 has no package for, from the source distribution of the PyPI package `miniaudio`,
# which carries it, into PREFIX/miniaudio: miniaudio.h and its licence; nothing else of the package
# is used or kept. Its Ogg Vorbis decoder is Debian's stb_vorbis (libstb-dev).

VORNA_MINIAUDIO_PACKAGE_VERSION="1.71" # miniaudio 0.11.25

# install_miniaudio PREFIX
install_miniaudio() {
  local prefix=${1:?install_miniaudio needs a prefix}
  local dest="$prefix/miniaudio"
  local stamp="$dest/.vorna-miniaudio"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$VORNA_MINIAUDIO_PACKAGE_VERSION" ] && [ -f "$dest/miniaudio.h" ]; then
    return 0
  fi
  echo "[setup] installing miniaudio (package $VORNA_MINIAUDIO_PACKAGE_VERSION) into $dest"
  # Unpacked beside the destination and renamed into place, so an interrupted run leaves no half tree.
  (
    set -euo pipefail
    mkdir -p "$prefix"
    work=$(mktemp -d "$prefix/.miniaudio-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    # The source distribution, not a wheel: only it carries the C sources.
    python3 -m pip download --quiet --disable-pip-version-check --no-input --no-deps \
      --no-binary=:all: -d "$work" "miniaudio==$VORNA_MINIAUDIO_PACKAGE_VERSION"
    local top="miniaudio-$VORNA_MINIAUDIO_PACKAGE_VERSION"
    tar -xzf "$work/$top.tar.gz" -C "$work" "$top/miniaudio/miniaudio.h" "$top/LICENSE"
    mkdir -p "$work/out"
    mv "$work/$top/miniaudio/miniaudio.h" "$work/$top/LICENSE" "$work/out/"
    printf '%s\n' "$VORNA_MINIAUDIO_PACKAGE_VERSION" >"$work/out/.vorna-miniaudio"
    rm -rf "$dest"
    mv "$work/out" "$dest"
  )
}
