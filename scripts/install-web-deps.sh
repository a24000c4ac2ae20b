#!/usr/bin/env bash
# Installs the Debian packages of the browser build (`make web`), on top of those of
# scripts/install-deps.sh, and only those that are missing. Kept apart so that the desktop build
# and its CI do not install emscripten.
set -euo pipefail

# emscripten 3.1.6 (clang, binaryen, its own libc and libc++); node-acorn for its optimiser; node
# runs the tests, npm installs their tools (tests/web), chromium runs the page's (headless, WebGL 2
# through SwiftShader).
packages=(emscripten node-acorn chromium)

if ! command -v node >/dev/null 2>&1; then
  packages+=(nodejs)
fi
if ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi

. "$(dirname "$0")/install-missing.sh"
install_missing install-web-deps "${packages[@]}"
