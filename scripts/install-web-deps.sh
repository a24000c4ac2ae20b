#!/usr/bin/env bash
# Installs the Debian packages of the browser build (`make web`), on top of those of
# scripts/install-deps.sh, and only those that are missing. Kept apart so that the desktop build
# and its CI do not install emscripten.
set -euo pipefail

# emscripten 3.1.6 (clang, binaryen, its own libc and libc++); node-acorn for its optimiser; node
# runs the tests.
packages=(emscripten node-acorn)

if ! command -v node >/dev/null 2>&1; then
  packages+=(nodejs)
fi

. "$(dirname "$0")/install-missing.sh"
install_missing install-web-deps "${packages[@]}"
