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
  # window checks under a virtual display (python3 sends the window its close request)
  xvfb xdotool python3
  # text and icons: the UI's fonts, and the emoji font and FreeType of the icon baker
  libfreetype-dev fonts-quicksand fonts-dejavu-core fonts-noto-color-emoji
  # the developers' panel of the desktop window (--dev)
  libimgui-dev
)

. "$(dirname "$0")/install-missing.sh"
install_missing install-deps "${packages[@]}"
