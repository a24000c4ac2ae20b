#!/usr/bin/env bash
# Renders the market's music loop: composes the MIDI file, plays it through FluidSynth with the
# FluidR3 General MIDI sound font, folds the reverb tail that rings past the loop's end back onto
# its start (so the loop repeats without a seam), and encodes it as OGG Vorbis. An offline step:
# the build and the game only read the committed content/sounds/music/market-loop.ogg, and the sound
# font is needed only here.
#
#   bash scripts/render-music.sh            # installs fluidsynth, the sound font and vorbis-tools if missing
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(fluidsynth fluid-soundfont-gm vorbis-tools python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "render-music: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

font=/usr/share/sounds/sf2/FluidR3_GM.sf2
out=content/sounds/music
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 scripts/compose-music.py "$out/market-loop.mid"
fluidsynth -ni -q -g 0.6 -r 44100 -F "$work/raw.wav" "$font" "$out/market-loop.mid"
# 16 bars of 4 beats at 100 beats a minute.
python3 - "$work/raw.wav" "$work/loop.wav" 38.4 <<'PY'
import array, sys, wave
src, dst, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
with wave.open(src) as w:
    channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
    assert width == 2, "16-bit render expected"
    samples = array.array("h", w.readframes(w.getnframes()))
loop = int(round(seconds * rate)) * channels
body = [int(s) for s in samples[:loop]] + [0] * max(0, loop - len(samples))
for i, s in enumerate(samples[loop:]):  # the tail rings on into the next pass
    body[i % loop] += s
peak = max(1, max(abs(s) for s in body))
scale = 0.5 * 32767 / peak  # peaks at -6 dBFS, under the effects
out = array.array("h", (int(round(s * scale)) for s in body))
with wave.open(dst, "wb") as w:
    w.setnchannels(channels); w.setsampwidth(2); w.setframerate(rate)
    w.writeframes(out.tobytes())
print(f"render-music: {seconds} s loop, {channels} channels, peak {peak * scale / 32767:.2f}")
PY
oggenc -Q -q 4 -o "$out/market-loop.ogg" "$work/loop.wav"
echo "render-music: wrote $out/market-loop.ogg"
