#!/usr/bin/env bash
# Runs each fuzz target for FUZZ_SECONDS (default 60) on its corpus folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build-fuzz}
seconds=${FUZZ_SECONDS:-60}
ran=0
for program in "$build"/fuzz/fuzz_*; do
  [[ -x "$program" ]] || continue
  name=${program##*/}
  corpus="$build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  seeds="$here/seeds/${name#fuzz_}"
  echo "== $name for ${seconds}s"
  "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$corpus" ${seeds:+$( [[ -d $seeds ]] && echo "$seeds")}
  ran=$((ran + 1))
done
((ran > 0)) || echo "no fuzz target built"
