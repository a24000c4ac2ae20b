#!/usr/bin/env bash
# A long run of one libFuzzer target (built by `make fuzz`, ASan and UBSan): RUNS executions in
# all, shared out over WORKERS processes (libFuzzer's -jobs and -workers), on the same corpus as
# `make fuzz`. Prints the figures of the run and fails on any crash, leak, timeout or sanitizer
# report.
#
#   bash scripts/fuzz-long.sh TARGET [RUNS] [WORKERS]    (defaults: 10000000, 4)
#
# TARGET is save-plain, save-enciphered or content; FUZZ_FLAGS adds libFuzzer options
# (-entropic=0, say, for the plainer and cheaper schedule once coverage has settled). Executions are counted as the sum of each
# process's stat::number_of_executed_units; the peak RSS is the largest of one process. Each
# process's log is kept in build/fuzz/long/TARGET/fuzz-N.log, crashes in build/fuzz/artifacts.
set -euo pipefail

target=${1:?usage: fuzz-long.sh TARGET [RUNS] [WORKERS]}
runs=${2:-10000000}
workers=${3:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/build/fuzz/fuzz-$target
[ -x "$binary" ] || { echo "fuzz-long: $binary is not built (make fuzz)" >&2; exit 1; }

out=$root/build/fuzz/long/$target
rm -rf "$out"
mkdir -p "$out" "$root/build/fuzz/corpus/$target" "$root/build/fuzz/artifacts"
cd "$out"
start=$(date +%s)
status=0
# shellcheck disable=SC2086 # FUZZ_FLAGS holds several options
"$binary" ${FUZZ_FLAGS:-} -runs=$(((runs + workers - 1) / workers)) -jobs="$workers" -workers="$workers" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$root/build/fuzz/artifacts/$target-" \
    "$root/build/fuzz/corpus/$target" "$root/fuzz/corpus/$target" >"$out/jobs.log" 2>&1 || status=$?
seconds=$(($(date +%s) - start))

executions=$(cat fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')
peak=$(cat fuzz-*.log | sed -n 's/^stat::peak_rss_mb: *//p' | sort -n | tail -n 1)
reports=$(grep -l -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' fuzz-*.log || true)
echo "fuzz-$target: $executions executions in $seconds s ($((executions / (seconds > 0 ? seconds : 1))) exec/s)" \
    "over $workers workers, peak RSS ${peak:-?} MB"
if [ "$status" -ne 0 ] || [ -n "$reports" ]; then
    echo "fuzz-$target: FAILED (exit $status); see ${reports:-$out/jobs.log}" >&2
    exit 1
fi
echo "fuzz-$target: no crash, no sanitizer report"
