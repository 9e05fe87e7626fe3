#!/usr/bin/env bash
# Times the build-time picture generator (goal: well under 2 s) against its own start-up without drawing.
set -euo pipefail
build=${BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}
tool=$build/tools/slidora_resgen
[[ -x "$tool" ]] || { echo "build slidora_resgen first"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
runs=5

best_ms() { # best of $runs wall times of the command, in milliseconds
  local best=999999
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    local ms=$(((t1 - t0) / 1000000))
    ((ms < best)) && best=$ms
  done
  echo "$best"
}

full=$(best_ms "$tool" "$out/Res")
# The floor: the same program starting its GUI object and stopping at the usage message.
floor=$(best_ms "$tool")
files=$(find "$out/Res" -type f | wc -l)
echo "RESULT resgen_ms=$full"
echo "RESULT resgen_startup_floor_ms=$floor"
echo "RESULT resgen_files=$files"
echo "RESULT resgen_vs_floor=$(awk -v a="$full" -v b="$floor" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
