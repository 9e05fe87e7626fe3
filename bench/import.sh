#!/usr/bin/env bash
# The library operations at scale, through slidora-cli: N generated packages
# (sizes drawn uniformly between 50 KB and 5 MB, with thumbnails and
# classifications) imported and compared with `cp -r` of the same folder;
# then a rescan of the largest category, a level-2 classification write of
# 100 clips and the removal of 100 clips; and the import's peak memory, also
# for a tenth of N to show whether it stays flat.
# Environment: BUILD_DIR (default ../build), N (default 1000).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
n=${N:-1000}
cli=$build/bin/slidora-cli
make_packages=$build/tests/slidora_make_packages
[[ -x "$cli" && -x "$make_packages" ]] || { echo "build slidora-cli and slidora_make_packages first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A library, settings and index of its own under $work/<name>.
use_library() {
  export XDG_CONFIG_HOME=$work/$1/config XDG_DATA_HOME=$work/$1/data
  mkdir -p "$XDG_CONFIG_HOME/Norvel" "$XDG_DATA_HOME" "$work/$1/library"
  printf '[General]\nMy_PPTClipDir=%s\n\n[Database]\nDatabase=%s\n' "$work/$1/library" "$work/$1/index.fdb" \
    >"$XDG_CONFIG_HOME/Norvel/Slidora.conf"
  "$cli" count >/dev/null # creates the index outside the timings
  lib=$work/$1/library/我的Slidora
}

# Seconds taken by a command, after the page cache's dirty pages are written,
# so that no run pays for the writes of the one before.
seconds() {
  sync
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  printf '%.3f' "$(echo "scale=3; ($end - $start) / 1000000000" | bc)"
}

# Peak resident memory of a command in MB.
peak_mb() {
  /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null
  printf '%.1f' "$(echo "scale=1; $(cat "$work/peak") / 1024" | bc)"
}

ratio() {
  printf '%.2f' "$(echo "scale=2; $1 / $2" | bc)"
}

echo "generating $n packages..."
"$make_packages" "$work/source" "$n" 51200 5242880 42 clip
echo "source: $(du -sh "$work/source" | cut -f1)"

copy_s=$(seconds cp -r "$work/source" "$work/copy")
rm -rf "$work/copy"

use_library main
import_s=$(seconds "$cli" import "$work/source")
echo "RESULT import_s=$import_s"
echo "RESULT copy_s=$copy_s"
echo "RESULT import_vs_cp=$(ratio "$import_s" "$copy_s")"
echo "   goal: import_vs_cp at most 2.0"

largest=$("$cli" count | awk '$1 ~ /^[0-5]$/ { if ($2 > max) { max = $2; index_ = $1 } } END { print index_ }')
rescan_s=$(seconds "$cli" rescan "$largest")
echo "RESULT rescan_s=$rescan_s"
echo "   rescan of category $largest, $("$cli" count --in "$largest") clips"

mapfile -t hundred < <("$cli" list --in 0 --paths | head -100)
classify100_s=$(seconds "$cli" classify --set-axis 1=BL02 --set-stars 3 "${hundred[@]}")
echo "RESULT classify100_s=$classify100_s"
echo "   goal: classify100_s under 2 (level-2 write with undo backup and star level)"

mapfile -t hundred < <("$cli" list --in 0 --paths | tail -100)
remove100_s=$(seconds "$cli" remove "${hundred[@]}")
echo "RESULT remove100_s=$remove100_s"

tenth=$((n / 10 > 0 ? n / 10 : 1))
mkdir -p "$work/tenth"
mapfile -t all < <(find "$work/source" -name '*.pptx' | sort)
ln -s -t "$work/tenth" "${all[@]:0:$tenth}"
use_library peak_small
peak_small=$(peak_mb "$cli" import "$work/tenth")
use_library peak_full
peak_full=$(peak_mb "$cli" import "$work/source")
echo "RESULT import_peak_mb=$peak_full"
echo "RESULT import_peak_mb_tenth=$peak_small"
echo "RESULT import_peak_growth=$(ratio "$peak_full" "$peak_small")"
echo "   goal: import_peak_mb under 200 and flat in N (growth from $tenth to $n packages close to 1)"
