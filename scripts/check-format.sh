#!/usr/bin/env bash
# Fails when a C++ file differs from what the project's .clang-format makes of it. With file
# arguments it checks those; without, every C++ file that git tracks.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi
[ ${#files[@]} -eq 0 ] && exit 0
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
    grep -E '^[^ ].*: (warning|error):' "$report" | cut -d: -f1 | sort -u | sed 's/^/needs clang-format: /' >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
