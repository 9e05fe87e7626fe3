#!/usr/bin/env bash
# Runs every benchmark, or only the one named by $1 (BENCH=<name> in make).
# A benchmark is either bench/<name>.sh or the program build/bench/bench_<name>.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
only=${1:-}
ran=0
for script in "$here"/*.sh; do
  name=$(basename "$script" .sh)
  [[ "$name" == run ]] && continue
  [[ -n "$only" && "$name" != "$only" ]] && continue
  echo "== $name"
  BUILD_DIR=$build bash "$script"
  ran=$((ran + 1))
done
for program in "$build"/bench/bench_*; do
  [[ -x "$program" ]] || continue
  name=${program##*/bench_}
  [[ -n "$only" && "$name" != "$only" ]] && continue
  echo "== $name"
  "$program"
  ran=$((ran + 1))
done
if ((ran == 0)); then
  echo "no benchmark${only:+ named $only}"
  [[ -z "$only" ]] || exit 1
fi
