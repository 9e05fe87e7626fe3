#!/usr/bin/env bash
# The main window over a large library: an index of N clips (default 250,000)
# with distinct ~15 KB thumbnails and their files on disk, then the window
# started on the offscreen platform and driven by window_bench_tool: process
# start to the first 20 pictures, level-1 click to the first 20 pictures, the
# frame times of a scroll through a whole view, and the peak memory; the same
# at a tenth of N to show the growth. Everything lives in a temporary folder,
# removed at the end.
# Environment: BUILD_DIR (default ../build), N (default 250000), TMPDIR,
# BENCH_WINDOW_PACE_MS (pause between scrolled pages, default 50).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
n=${N:-250000}
tool=$build/bench/window_bench_tool
make_packages=$build/tests/slidora_make_packages
[[ -x "$tool" && -x "$make_packages" ]] || { echo "build window_bench_tool and slidora_make_packages first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

# The large index is about 4.3 GB; written to a busy disk it takes many times
# longer than to memory, so a roomy /dev/shm serves unless TMPDIR says otherwise.
if [[ -z "${TMPDIR:-}" && -d /dev/shm ]] &&
  (($(df --output=avail -k /dev/shm | tail -1) > (n / 250000 + 1) * 8 * 1024 * 1024)); then
  export TMPDIR=/dev/shm
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "fixture under $work"

# One small package that every clip of the library is a link of.
"$make_packages" "$work/package" 1 20000 20000 7 clip >/dev/null
package=$(find "$work/package" -name '*.pptx' | head -1)

# A library, settings and index of its own under $work/<name>, filled with $1 clips.
fill_library() {
  local name=$1 rows=$2
  export XDG_CONFIG_HOME=$work/$name/config XDG_DATA_HOME=$work/$name/data XDG_RUNTIME_DIR=$work/$name/run
  mkdir -p "$XDG_CONFIG_HOME/Norvel" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$work/$name/library"
  chmod 700 "$XDG_RUNTIME_DIR"
  # Forced writes are off, as for any generated index whose loss costs nothing.
  printf '[General]\nMy_PPTClipDir=%s\n\n[Database]\nDatabase=%s\nForcedWrites=false\n' \
    "$work/$name/library" "$work/$name/index.fdb" >"$XDG_CONFIG_HOME/Norvel/Slidora.conf"
  "$tool" fill "$rows" "$package"
}

drive() {
  BENCH_T0_NS=$(date +%s%N) "$tool" drive "$1"
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}

value() { # the figure named $1 in the lines of $2
  sed -n "s/^RESULT $1=//p" <<<"$2"
}

tenth=$((n / 10 > 0 ? n / 10 : 1))
echo "generating $tenth clips..."
fill_library small "$tenth"
small=$(drive "_$tenth")
echo "$small"
rm -rf "$work/small"

echo "generating $n clips..."
fill_library large "$n"
large=$(drive "")
echo "$large"
echo "   clips: $n (RESULT names without a suffix) and $tenth (_$tenth)"
echo "   goals: switch_to_first_cells_ms < 100, scroll_frame_p95_ms < 16, window_peak_mb < 400"
for figure in start_to_first_cells_ms switch_to_first_cells_ms scroll_frame_p95_ms window_peak_mb; do
  echo "RESULT ${figure}_growth=$(ratio "$(value "$figure" "$large")" "$(value "${figure}_$tenth" "$small")")"
done
