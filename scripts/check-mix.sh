#!/usr/bin/env bash
# The game's sound, end to end, through OpenAL Soft's wave-file backend (no sound card needed):
#   1. with no sound device, a run says so once and exits 0;
#   2. a windowed (offscreen) run of S seconds writes a mix in which each sale's chime starts within
#      one frame of the sale and the music plays under it at the music volume;
#   3. the effects volume set to 0 (through PlayerSettings, as the settings view sets it) is kept in
#      the preferences, and after a restart the chimes are silent while the music plays on.
# Usage: scripts/check-mix.sh [SECONDS] (default 30); needs build/ci (or $LARKSPUR_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=${LARKSPUR_BUILD:-build/ci}
bin=$build/larkspur
check=$build/larkspur_mixcheck
music=content/sounds/music/market-loop.ogg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== with no sound device the game says so once and plays on"
ALSOFT_DRIVERS=no-such-driver "$bin" play --offscreen --seconds 2 --data-dir "$work/silent" >/dev/null 2>"$work/silent.err"
[ "$(grep -c 'no sound device' "$work/silent.err")" -eq 1 ] || { cat "$work/silent.err"; exit 1; }
! grep -E '^(AL|ALSA) lib' "$work/silent.err" || { echo "the sound libraries wrote to the log"; exit 1; }

# Writes the mix of a run to $work/$1.wav and its sales to $work/$1.txt.
mix_run() {
    local name=$1
    shift
    cat >"$work/alsoft.conf" <<CONF
[general]
drivers = wave
channels = stereo
sample-type = int16
frequency = 48000
period_size = 256
periods = 2
[wave]
file = $work/$name.wav
CONF
    ALSOFT_CONF="$work/alsoft.conf" "$bin" play --offscreen --seconds "$seconds" --data-dir "$work/data" --log-sales \
        --autoplay --add-money 20000 "$@" >"$work/$name.txt" 2>"$work/$name.err" ||
        { cat "$work/$name.err"; exit 1; }
    grep -q '^sound: OpenAL' "$work/$name.txt" || { echo "the run had no sound device"; cat "$work/$name.err"; exit 1; }
}

# The volume as stored in the preferences.
stored_volume() {
    tr -d '\n ' <"$work/data/preferences.json" | sed -n "s/.*\"LKP_UserPrefs_$1\":{\"float\":\([^}]*\)}.*/\1/p"
}

echo "== a ${seconds}-second run: a chime at each sale, the music under it"
mix_run chimes
music_volume=$(stored_volume MusicVolume)
"$check" "$work/chimes.wav" "$work/chimes.txt" content/sounds/sale-chime.wav "$music" "$music_volume"

echo "== the effects volume set to 0 is kept, and after a restart only the music is heard"
"$bin" play --offscreen --mute --seconds 0 --data-dir "$work/data" --effects-volume 0 >/dev/null 2>&1
[ "$(stored_volume SoundEffectsVolume)" = "0.0001" ] ||
    { echo "effects volume not stored: $(stored_volume SoundEffectsVolume)"; exit 1; }
mix_run silent
[ "$(stored_volume SoundEffectsVolume)" = "0.0001" ] || { echo "effects volume lost on restart"; exit 1; }
"$check" "$work/silent.wav" "$work/silent.txt" content/sounds/sale-chime.wav "$music" "$music_volume" --chimes-silent
echo "mix checks passed"
