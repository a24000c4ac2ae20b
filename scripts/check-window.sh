#!/usr/bin/env bash
# The game in a real X window (Xvfb): a mouse drag sent with xdotool moves the camera along its rail,
# released it coasts, dragged past the rail's start it springs back; F12 writes a screenshot;
# minimising saves, and closing the window saves and exits 0. The camera figures come from the run's --stats line.
#   bash scripts/check-window.sh [path/to/larkspur]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/ci/larkspur}")

if [ -z "${CHECK_WINDOW_IN_XVFB:-}" ]; then
    export CHECK_WINDOW_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$bin"
fi

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "check-window: $*"
    [ -f "$work/out.txt" ] && cat "$work/out.txt" "$work/err.txt"
    exit 1
}
saved_at() { date -r "$work/data/Larkspur.dat" +%s%N 2>/dev/null || echo 0; }

# Sends the window manager's close request (WM_DELETE_WINDOW), as a title bar's close button does.
close_window() {
    /usr/bin/python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = int(sys.argv[1])
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(display, int(sys.argv[1]), 0, 0, ctypes.byref(event))
x.XFlush.argtypes = [ctypes.c_void_p]
x.XFlush(display)
EOF
}

# A drag of the left button from (x1, y) to (x2, y) in steps, then a pause and the release.
drag() {
    local window=$1 x1=$2 x2=$3 y=$4 steps=12
    xdotool mousemove --window "$window" "$x1" "$y"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    for i in $(seq 1 $steps); do
        xdotool mousemove --window "$window" $((x1 + (x2 - x1) * i / steps)) "$y"
        sleep 0.03
    done
    xdotool mouseup 1
}

echo "== the window opens"
"$bin" play --size 540x960 --seconds 60 --unlock-sections --add-levels 16 --stats --data-dir "$work/data" \
    >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Larkspur Market" | head -n 1) ||
    fail "no window appeared"
sleep 1

echo "== a drag to the left moves the camera along the rail; released, it coasts"
drag "$window" 420 120 500
sleep 1.5
echo "== back to the start (Home), then a drag to the right pulls it past the start; it springs back"
xdotool key --window "$window" Home
sleep 0.3
drag "$window" 100 400 500
sleep 1.5

echo "== F12 writes a screenshot into the data folder"
xdotool key --window "$window" F12
sleep 0.5
ls "$work/data"/screenshot-*.png >/dev/null 2>&1 || fail "no screenshot after F12"

echo "== minimising saves"
before=$(saved_at)
xdotool windowminimize "$window" || true
sleep 0.5
# Without a window manager nothing iconifies the window; unmapping it is what one would do.
xdotool windowunmap "$window"
sleep 1
after=$(saved_at)
[ "$after" -gt "$before" ] || fail "minimising did not save"
xdotool windowmap "$window"
sleep 1

echo "== closing the window saves, then exits 0"
before=$(saved_at)
close_window "$window"
code=0
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || fail "the run ended with code $code"
after=$(saved_at)
[ "$after" -gt "$before" ] || fail "closing did not save"
grep -q "window closed" "$work/out.txt" || fail "the run did not end by the window's close"

line=$(grep "camera:" "$work/out.txt") || fail "no camera line in --stats"
echo "$line"
read -r at dragged coasted past < <(sed -E 's/.* ([0-9.-]+) m along .*; moved ([0-9.]+) m dragged, [0-9.]+ m by keys, ([0-9.]+) m on its own; at most ([0-9.-]+) m past .*/\1 \2 \3 \4/' <<<"$line")
awk -v d="$dragged" 'BEGIN { exit !(d >= 3) }' || fail "the drags moved the camera only $dragged m"
# Springing back from the elastic zone moves it at most 0.5 m; the rest is coasting.
awk -v c="$coasted" 'BEGIN { exit !(c > 1) }' || fail "the camera did not coast after the release ($coasted m)"
awk -v p="$past" 'BEGIN { exit !(p > 0.1) }' || fail "the drag past the start did not pull the camera past it"
awk -v a="$at" 'BEGIN { exit !(a >= -0.01 && a < 0.05) }' || fail "the camera did not spring back to the start ($at m)"
echo "window check passed"
