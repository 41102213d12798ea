#!/usr/bin/env bash
# Sourced by scripts/setup.sh. Brings ONNX Runtime's C/C++ API into PREFIX/onnxruntime:
#   include/onnxruntime/   the headers of the Debian 13 package libonnxruntime-dev (Debian 12 has none)
#   lib/libonnxruntime.so.<version>, and the link its SONAME asks for, from the npm package
#                          onnxruntime-node, whose Linux x64 build is the upstream release library
# The Debian package is only downloaded and unpacked, never installed: apt works on a private
# source list and state folder, so the machine's own package state is not touched. Its CMake and
# pkg-config files name system paths and are left out; cmake/FindOnnxRuntime.cmake finds the tree.

VORNA_ONNXRUNTIME_VERSION="1.21.0"

# The Debian release whose libonnxruntime-dev carries this version's headers.
VORNA_ONNXRUNTIME_DEBIAN_SUITE="trixie"

# The Debian mirror this machine already uses (first Packages index of its own release), so the
# private source list reaches the archive through the same route. VORNA_DEBIAN_MIRROR overrides it.
vorna_debian_mirror() {
  if [ -n "${VORNA_DEBIAN_MIRROR:-}" ]; then
    echo "$VORNA_DEBIAN_MIRROR"
    return
  fi
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  apt-get indextargets --no-release-info --format '$(REPO_URI)' 'Identifier: Packages' "Release: $codename" | awk 'NR == 1'
}

# Downloads the -dev package of the pinned version into DEST_DIR with a private apt state.
vorna_download_onnxruntime_headers() {
  local work=${1:?} dest=${2:?}
  local apt="$work/apt"
  mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/sources.d" "$apt/preferences.d"
  touch "$apt/state/status"

  local mirror
  mirror=$(vorna_debian_mirror)
  if [ -z "$mirror" ]; then
    echo "[setup] no Debian mirror found in this machine's apt sources; set VORNA_DEBIAN_MIRROR" >&2
    return 1
  fi
  # Only the Packages index is fetched; Debian 12's archive keyring also holds the keys of 13.
  cat >"$apt/sources.d/onnxruntime.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $VORNA_ONNXRUNTIME_DEBIAN_SUITE
Components: main
Architectures: amd64
Targets: Packages
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  local options=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt/sources.d"
    -o "Dir::Etc::Preferences=/dev/null"
    -o "Dir::Etc::PreferencesParts=$apt/preferences.d"
    -o "Dir::State=$apt/state"
    -o "Dir::State::status=$apt/state/status"
    -o "Dir::Cache=$apt/cache"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root"
    -o "APT::Architecture=amd64" -o "APT::Architectures=amd64"
    -o "Acquire::Languages=none"
  )
  apt-get -qq "${options[@]}" update
  (cd "$dest" && apt-get -qq "${options[@]}" download libonnxruntime-dev)
}

# install_onnxruntime PREFIX
# A stamp records the installed version, so a run with everything present only compares it.
install_onnxruntime() {
  local prefix=${1:?install_onnxruntime needs a prefix}
  local dest="$prefix/onnxruntime"
  local stamp="$dest/.vorna-onnxruntime"
  local version=$VORNA_ONNXRUNTIME_VERSION

  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] \
    && [ -f "$dest/include/onnxruntime/onnxruntime_cxx_api.h" ] && [ -f "$dest/lib/libonnxruntime.so.$version" ]; then
    return 0
  fi

  echo "[setup] installing ONNX Runtime $version into $dest"
  # A subshell, so the temporary folder goes whatever step fails. It lies inside PREFIX, so the
  # finished tree is renamed into place in one step and an interrupted run leaves no half tree.
  (
    set -euo pipefail
    mkdir -p "$prefix"
    work=$(mktemp -d "$prefix/.onnxruntime-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/deb" "$work/npm" "$work/stage/lib" "$work/stage/include"

    vorna_download_onnxruntime_headers "$work" "$work/deb"
    deb=$(ls "$work"/deb/libonnxruntime-dev_*.deb)
    deb_version=$(dpkg-deb -f "$deb" Version)
    case "$deb_version" in
      "$version"+*|"$version"-*) ;;
      *) echo "[setup] libonnxruntime-dev in $VORNA_ONNXRUNTIME_DEBIAN_SUITE is $deb_version, not $version" >&2; exit 1 ;;
    esac
    dpkg-deb -x "$deb" "$work/deb/root"
    cp -a "$work/deb/root/usr/include/onnxruntime" "$work/stage/include/"
    cp "$work/deb/root/usr/share/doc/libonnxruntime-dev/copyright" "$work/stage/copyright"

    (cd "$work/npm" && npm pack --silent "onnxruntime-node@$version" >/dev/null)
    library="package/bin/napi-v3/linux/x64/libonnxruntime.so.$version"
    tar -xzf "$work/npm/onnxruntime-node-$version.tgz" -C "$work/npm" "$library"
    cp "$work/npm/$library" "$work/stage/lib/"

    # The package carries a second full copy under the SONAME's name; a link does the same job.
    soname=$(readelf -d "$work/stage/lib/libonnxruntime.so.$version" | sed -n 's/.*Library soname: \[\(.*\)\].*/\1/p')
    if [ -n "$soname" ] && [ "$soname" != "libonnxruntime.so.$version" ]; then
      ln -s "libonnxruntime.so.$version" "$work/stage/lib/$soname"
    fi

    printf '%s\n' "$version" >"$work/stage/.vorna-onnxruntime"
    rm -rf "$dest"
    mv "$work/stage" "$dest"
  )
}
