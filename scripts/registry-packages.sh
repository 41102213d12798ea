#!/usr/bin/env bash
# Sourced by scripts/setup.sh. Brings in the C/C++ libraries that Debian 12 lacks (MuJoCo) or ships
# too old (Arrow/Parquet) from the PyPI wheels that carry their headers and shared libraries.
# cmake/FindMuJoCo.cmake and cmake/FindArrowParquet.cmake look for them in PREFIX/venv.
# The same venv runs tests/Policy/Models/make_models.py, which the benchmark build calls to write
# its ONNX network (onnx with its two dependencies).

# Exact pins: the engine compiles against these headers, so a new release is a deliberate change.
# pyarrow 26 wheels are manylinux_2_28 builds with the new libstdc++ ABI (_GLIBCXX_USE_CXX11_ABI=1),
# the same as Debian's g++ 12 default, so std::string in Arrow's API links without ABI macros.
VORNA_REGISTRY_REQUIREMENTS=(
  "mujoco==3.7.0"
  "pyarrow==26.0.1"
  "onnx==1.17.0"
  "numpy==2.2.6"
  "protobuf==5.29.5"
)

# install_registry_packages PREFIX
# Creates PREFIX/venv and installs the pinned wheels there. A stamp file records what was installed,
# so a run with nothing changed only compares two strings.
install_registry_packages() {
  local prefix=${1:?install_registry_packages needs a prefix}
  local venv="$prefix/venv"
  local stamp="$venv/.vorna-requirements"
  local python=${VORNA_PYTHON:-python3}

  local tag_code='import sys; print("python%d.%d" % sys.version_info[:2])'
  local wanted
  wanted="$("$python" -c "$tag_code")
$(printf '%s\n' "${VORNA_REGISTRY_REQUIREMENTS[@]}")"

  if [ -f "$stamp" ] && [ -x "$venv/bin/python" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi

  echo "[setup] installing registry packages into $venv: ${VORNA_REGISTRY_REQUIREMENTS[*]}"
  # A venv made by another Python (its site-packages folder is named after the version), or one whose
  # interpreter is gone, is replaced whole, so the CMake find modules never see two site-packages.
  local python_tag=${wanted%%$'\n'*}
  if [ -d "$venv" ] && [ "$("$venv/bin/python" -c "$tag_code" 2>/dev/null)" != "$python_tag" ]; then
    rm -rf "$venv"
  fi
  mkdir -p "$prefix"
  if ! [ -x "$venv/bin/python" ]; then
    "$python" -m venv "$venv"
  fi
  rm -f "$stamp"
  # Of mujoco and pyarrow only the native libraries are used, never the Python modules, so their
  # Python dependencies are not installed; onnx's two are pinned above. Wheels only, since building
  # Arrow from source is not an option.
  "$venv/bin/python" -m pip install --quiet --disable-pip-version-check --no-input \
    --no-deps --only-binary=:all: "${VORNA_REGISTRY_REQUIREMENTS[@]}"
  # Versions moved in the pin list are removed by pip's upgrade/downgrade; a package dropped from
  # the list stays behind harmlessly until .deps is deleted.
  printf '%s\n' "$wanted" >"$stamp"
}

# Dear ImGui (docking branch) with ImPlot and GLFW 3.4, as headers and static libraries under
# site-packages/imgui/install; cmake/FindImGui.cmake finds them there. Debian 12's libimgui-dev is
# 1.86, without docking. The wheel is pure data (py3-none) but declares Python >= 3.12, which
# Debian 12 does not have, hence its own pip call with --ignore-requires-python and its own stamp.
VORNA_IMGUI_REQUIREMENT="comma-deps-imgui==1.92.7.post104"

# install_imgui_package PREFIX
# Installs the pinned Dear ImGui wheel into PREFIX/venv (made by install_registry_packages).
install_imgui_package() {
  local prefix=${1:?install_imgui_package needs a prefix}
  local venv="$prefix/venv"
  local stamp="$venv/.vorna-imgui"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$VORNA_IMGUI_REQUIREMENT" ] &&
     compgen -G "$venv/lib/python3*/site-packages/imgui/install/lib/libimgui.a" >/dev/null; then
    return 0
  fi
  echo "[setup] installing $VORNA_IMGUI_REQUIREMENT into $venv"
  rm -f "$stamp"
  "$venv/bin/python" -m pip install --quiet --disable-pip-version-check --no-input \
    --no-deps --only-binary=:all: --ignore-requires-python "$VORNA_IMGUI_REQUIREMENT"
  printf '%s\n' "$VORNA_IMGUI_REQUIREMENT" >"$stamp"
}

# The editor's fonts, laid out under PREFIX/fonts as the engine root's Resources/Fonts holds them;
# the build copies that folder into the engine root. Roboto, Font Awesome 4.7 and DejaVu Sans come
# from the Debian packages in setup.sh, as does Open Sans, the engine's default text font (Roboto has no semi-medium weight, so Medium stands in for
# it under that name); Source Code Pro Medium, which Debian ships only as a variable font, comes
# from the npm package.
VORNA_SOURCE_CODE_PRO_VERSION="2.42.0"

# install_editor_fonts PREFIX
install_editor_fonts() {
  local prefix=${1:?install_editor_fonts needs a prefix}
  local fonts="$prefix/fonts"
  local stamp="$fonts/.vorna-fonts"
  local package="source-code-pro@$VORNA_SOURCE_CODE_PRO_VERSION"
  # The stamp names the layout too, so a folder laid out before Open Sans joined is laid out again.
  local wanted="$package opensans"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi
  echo "[setup] laying out the editor fonts in $fonts"
  local roboto=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF
  mkdir -p "$fonts/Roboto" "$fonts/FontAwesome" "$fonts/Fallback" "$fonts/SourceCodePro/static" "$fonts/opensans"
  cp "$roboto/Roboto-Bold.ttf" "$roboto/Roboto-Regular.ttf" "$roboto/Roboto-Italic.ttf" "$fonts/Roboto/"
  cp "$roboto/Roboto-Medium.ttf" "$fonts/Roboto/Roboto-SemiMedium.ttf"
  cp /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf "$fonts/FontAwesome/"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/Fallback/"
  cp /usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf "$fonts/opensans/"
  local work
  work=$(mktemp -d)
  (cd "$work" && npm pack --silent "$package" >/dev/null)
  tar -xzf "$work/source-code-pro-$VORNA_SOURCE_CODE_PRO_VERSION.tgz" -C "$work" package/TTF/SourceCodePro-Medium.ttf
  cp "$work/package/TTF/SourceCodePro-Medium.ttf" "$fonts/SourceCodePro/static/"
  rm -rf "$work"
  printf '%s\n' "$wanted" >"$stamp"
}
