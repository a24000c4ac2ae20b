#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it plays and saves, many times over, and
# checks after every kill that the next start loads the save, that no money earned before the
# last save is lost, and that no temporary file of an interrupted write is left behind.
#
#   bash scripts/crash-test.sh [BINARY] [KILLS]     (defaults: build/release/larkspur, 1000)
#
# A headless run steps as fast as it can, so its autosave (every 30 simulated seconds) comes
# every few milliseconds of wall time: a random kill often lands inside a write. Each kill is
# followed by `save dump`, a start of its own that reads the save through the game's checks, and
# the next kill's run, which loads it as the game does.
set -euo pipefail

bin=${1:-build/release/larkspur}
kills=${2:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data

fail() {
    echo "crash test: after kill $i: $1" >&2
    exit 1
}

money_of_save() {
    "$bin" save dump --data-dir "$data" 2>"$work/dump.err" | sed -n 's/.*"Money": \([0-9.e+]*\).*/\1/p' | head -1
}

i=0
"$bin" run --headless --seconds 0 --add-money 1000 --data-dir "$data" >/dev/null 2>&1
last=$(money_of_save)
[ -n "$last" ] || fail "the first save cannot be read"
midwrite=0
start=$(date +%s)
for ((i = 1; i <= kills; i++)); do
    "$bin" run --headless --seconds 1000000 --data-dir "$data" >/dev/null 2>"$work/run.err" &
    pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 250 + 40)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if grep -q 'Could not load save data' "$work/run.err"; then
        fail "the run did not load the save: $(cat "$work/run.err")"
    fi
    if [ -n "$(find "$data" -name '*.tmp-*' -print -quit)" ]; then
        midwrite=$((midwrite + 1))
    fi
    money=$(money_of_save) || true
    [ -n "$money" ] || fail "the save cannot be read: $(cat "$work/dump.err")"
    awk -v now="$money" -v before="$last" 'BEGIN { exit !(now >= before) }' ||
        fail "money went back from $last to $money"
    last=$money
    left=$(find "$data" -name '*.tmp-*')
    [ -z "$left" ] || fail "a start left temporary files: $left"
done
i=$kills
[ -z "$(find "$data" -name '*.unreadable-*' -print -quit)" ] || fail "a save was set aside as unreadable"
"$bin" run --headless --seconds 0 --data-dir "$data" 2>"$work/run.err" >/dev/null ||
    fail "the last start failed: $(cat "$work/run.err")"
! grep -q 'Could not load save data' "$work/run.err" || fail "the last start did not load the save"
echo "crash test: $kills kills in $(($(date +%s) - start)) s, $midwrite of them during a write;" \
    "every next start loaded the save, money never went back (ended at $last), no temporary file left"
