#!/usr/bin/env bash
# The autoplayer in the drawn game: `larkspur play --offscreen --autoplay` (SDL's offscreen driver,
# Mesa's software renderer, fixed 1/60 s frames) plays S seconds (1200 by default) by clicking the
# interface, and its timeline shows the bakery unlocked with its panel. A small window keeps the
# drawing cheap; the game still runs at about its own speed, so this takes about S seconds.
#   bash scripts/check-autoplay.sh [path/to/larkspur] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/ci/larkspur}")
seconds=${2:-1200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" play --offscreen --autoplay --mute --size 180x320 --seconds "$seconds" --data-dir "$work/data" \
    >"$work/out.txt" 2>"$work/err.txt" || { cat "$work/out.txt" "$work/err.txt"; exit 1; }
grep -q "unlocked section Bakery" "$work/out.txt" || {
    echo "check-autoplay: no bakery in $seconds s"
    cat "$work/out.txt"
    exit 1
}
grep -E "level [0-9]+ \(reward|unlocked section" "$work/out.txt"
echo "autoplay check passed"
