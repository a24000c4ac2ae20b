#!/usr/bin/env bash
# A player's first session played with the mouse in a real X window (Xvfb), every step a click sent
# with xdotool at where the 540 x 960 window shows its button: the free popup booster taken, the level
# taken in the level view, the second cash desk unlocked with its panel, a desk upgrade bought in the
# desk's view; the window closed (it saves). Then a start an hour later (--dev --away, the game
# stopped with --time-scale 0 so that no sale pays meanwhile) shows the offline reward, whose button
# collects it. Each result is read back from `larkspur save dump`.
#   bash scripts/check-first-session.sh [path/to/larkspur]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/ci/larkspur}")

if [ -z "${CHECK_SESSION_IN_XVFB:-}" ]; then
    export CHECK_SESSION_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$bin"
fi

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "check-first-session: $*"
    [ -f "$work/out.txt" ] && cat "$work/out.txt" "$work/err.txt"
    exit 1
}

# Sends the window manager's close request (WM_DELETE_WINDOW), as a title bar's close button does.
close_window() {
    /usr/bin/python3 - "$1" <<'PYTHON'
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
PYTHON
}

# A click of the left button at a point of the window, held for a few frames as a hand would.
click() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep "${3:-0.6}"
}

# Opens the window with the given options and waits for it.
open_window() {
    "$bin" play --dev --size 540x960 --mute --data-dir "$work/data" "$@" >"$work/out.txt" 2>"$work/err.txt" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "Larkspur Market" | head -n 1) ||
        fail "no window appeared"
    sleep 2
    # --dev opens the developers' panel over the market; F1 puts it away (a build without it
    # ignores the key).
    xdotool key --window "$window" F1
    sleep 0.3
}

close_and_wait() {
    close_window "$window"
    local code=0
    wait "$pid" || code=$?
    pid=
    [ "$code" -eq 0 ] || fail "the run ended with code $code"
}

# A value of the save: a Python expression over the dumped JSON `s`.
saved() {
    "$bin" save dump --data-dir "$work/data" | /usr/bin/python3 -c "import json, sys; s = json.load(sys.stdin); print($1)"
}

echo "== the first session: money to spend (enough for a level), the market at the greengrocer"
open_window --seconds 60 --add-money 2000
echo "== the popup booster, free the first time, slides in at the left"
sleep 4
click 97 350
echo "== the level bar (top right) opens the level view; its plain reward takes the level"
click 430 50
click 270 490
echo "== the second desk's unlock panel, usable from level 2"
click 197 522
echo "== the + over the first desk (at the left edge) opens its view; its earnings buy a level"
click 12 480
click 394 330
click 480 160
close_and_wait

desks='sum(1 for k, v in s["UpgradeServiceData"]["NameToLevel"].items() if k.startswith("CashDeskData_") and k.endswith("-Global") and "_UpgradeData_" not in k and v >= 1)'
upgrades='sum(v for k, v in s["UpgradeServiceData"]["NameToLevel"].items() if k.startswith("CashDeskData_") and "_UpgradeData_" in k)'
boosters='sum(1 for b in s["PopupBoostersService"]["$values"] if b["FreeBoosterActivated"])'
[ "$(saved 's["PlayerLevelData"]["Level"]')" -ge 2 ] || fail "no level taken"
[ "$(saved "$desks")" -ge 2 ] || fail "the second desk was not unlocked"
[ "$(saved "$upgrades")" -ge 1 ] || fail "no desk upgrade bought"
[ "$(saved "$boosters")" -ge 1 ] || fail "the popup booster was not taken"
echo "level, desk, upgrade and booster are in the save"

echo "== an hour later: the offline reward view, its plain reward collects"
before=$(saved 's["PlayerResourcesData"]["Money"]')
open_window --seconds 30 --away 3600 --time-scale 0
click 270 490
close_and_wait
after=$(saved 's["PlayerResourcesData"]["Money"]')
awk -v a="$after" -v b="$before" 'BEGIN { exit !(a > b) }' || fail "no offline reward collected ($before, then $after)"
echo "offline reward collected: money $before, then $after"
echo "first-session check passed"
