#!/usr/bin/env bash
# Installs what PindoEditor needs to build and test on Debian 12.
# Idempotent: a second run with everything present touches nothing and takes a second or two.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

# Debian packages the build, the tests and the main job need.
APT_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  python3 python3-venv python3-pip
  libgtest-dev libgmock-dev
  libspdlog-dev libfmt-dev
  libyaml-cpp-dev libcurl4-openssl-dev libssl-dev libglm-dev libstb-dev
  wget zip unzip
  ffmpeg
  debian-archive-keyring binutils
  libsimdjson-dev
  libbox2d-dev
  libbullet-dev
  libsecret-1-dev
  fonts-roboto-unhinted fonts-font-awesome fonts-dejavu-core fonts-open-sans
  libfreetype-dev
  libassimp-dev
  libcpp-httplib-dev
  libunwind-dev libdw-dev libx11-dev imagemagick xvfb strace zenity
  xdg-utils
  mono-devel
  libenet-dev
  libvulkan-dev mesa-vulkan-drivers vulkan-validationlayers vulkan-tools
  xauth x11-utils x11-xserver-utils xdotool
  glslc glslang-tools spirv-tools spirv-cross
  libx11-6 libxcursor1 libxrandr2 libxi6 libxinerama1 libxkbcommon0
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "[setup] installing Debian packages: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm fetches ONNX Runtime's library. A machine that has Node.js from elsewhere already has it, and
# Debian's npm package would fight that installation, so it is installed only when npm is missing.
if ! command -v npm >/dev/null 2>&1; then
  echo "[setup] installing Debian package: npm"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends npm
fi

# Libraries Debian 12 lacks or ships too old come from registry packages that carry their own
# headers and shared libraries, installed into a project-local virtual environment.
if [ -f scripts/registry-packages.sh ]; then
  # shellcheck source=/dev/null
  source scripts/registry-packages.sh
  install_registry_packages "$ROOT/.deps"
  install_imgui_package "$ROOT/.deps"
  install_editor_fonts "$ROOT/.deps"
fi
if [ -f scripts/decomposers.sh ]; then
  # shellcheck source=/dev/null
  source scripts/decomposers.sh
  install_decomposers "$ROOT/.deps"
fi
if [ -f scripts/onnxruntime.sh ]; then
  # shellcheck source=/dev/null
  source scripts/onnxruntime.sh
  install_onnxruntime "$ROOT/.deps"
fi
if [ -f scripts/three.sh ]; then
  # shellcheck source=/dev/null
  source scripts/three.sh
  install_three "$ROOT/.deps"
fi
if [ -f scripts/miniaudio.sh ]; then
  # shellcheck source=/dev/null
  source scripts/miniaudio.sh
  install_miniaudio "$ROOT/.deps"
fi
if [ -f scripts/mcp-client.sh ]; then
  # shellcheck source=/dev/null
  source scripts/mcp-client.sh
  install_mcp_client "$ROOT/.deps"
fi
echo "[setup] done"
