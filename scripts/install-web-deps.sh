#!/usr/bin/env bash
# Installs the Debian packages of the browser build (`make web`), on top of those of
# scripts/install-deps.sh, and only those that are missing. Kept apart so that the desktop build
# and its CI do not install emscripten.
set -euo pipefail

# emscripten 3.1.6 (clang, binaryen, its own libc and libc++); node-acorn for its optimiser; node
# runs the tests.
packages=(emscripten node-acorn)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ! command -v node >/dev/null 2>&1; then
  missing+=(nodejs)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-web-deps: all ${#packages[@]} packages are present"
  exit 0
fi

echo "install-web-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "install-web-deps: not root and no sudo; install these by hand: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
