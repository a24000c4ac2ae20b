#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, and only those that are missing.
# Safe to run again and again: when everything is present it installs nothing and says so.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev rapidjson-dev libssl-dev libglm-dev librecast-dev libspdlog-dev libfmt-dev libcli11-dev
  libstb-dev libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  clang libclang-rt-14-dev
  openssl
  # window, GL ES 3 context, software rendering without a display, PNG screenshots
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgbm1 libstb-dev
  # window checks under a virtual display
  xvfb xdotool
  # text and icons: the UI's fonts, and the emoji font and FreeType of the icon baker
  libfreetype-dev fonts-quicksand fonts-dejavu-core fonts-noto-color-emoji
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages are present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "install-deps: not root and no sudo; install these by hand: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
