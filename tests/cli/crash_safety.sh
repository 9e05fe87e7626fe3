#!/usr/bin/env bash
# Crash safety of the library operations: runs import, rescan, classification
# writes and removal in slidora-cli, kills the process with SIGKILL at a spread
# of moments through each run, and after every kill checks that
#   - every package the library held (and every source) is still whole in at
#     least one of its old place, new place, backup copy or the trash,
#   - no package file anywhere is half-written (each one is a sound archive),
#   - after a rescan of the six folders the index lists exactly the packages on disk.
# The removal also runs on a nearly full file system.
# Usage: crash_safety.sh SLIDORA_CLI MAKE_PACKAGES [KILLS_PER_OPERATION]
set -uo pipefail

cli=$1
make_packages=$2
kills=${3:-6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME/Norvel" "$XDG_DATA_HOME" "$work/library"
printf '[General]\nMy_PPTClipDir=%s\n\n[Database]\nDatabase=%s\n' "$work/library" "$work/index.fdb" \
  >"$XDG_CONFIG_HOME/Norvel/Slidora.conf"
lib="$work/library/我的Slidora"
trash="$XDG_DATA_HOME/Trash/files"
src="$work/source"
"$make_packages" "$src" 100 10000 200000 7 clip || exit 1
"$cli" count >/dev/null # creates the index, so that start-up is measured without that

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Every package file (and backup copy) below the given folders, one per line.
package_files() {
  find "$@" -type f \( -iname '*.pptx' -o -iname '*.potx' -o -iname '*.ppsx' -o -iname '*.bak' \) 2>/dev/null
}

# The ids of the sound packages below the folders, one per line; a damaged
# one is reported on standard error. One interpreter for all files: an unzip
# per file would make the checks slower than the operations.
ids_in() {
  package_files "$@" | python3 -c '
import sys, zipfile
ids = set()
for name in sys.stdin.read().splitlines():
    try:
        with zipfile.ZipFile(name) as archive:
            if archive.testzip() is not None:
                raise zipfile.BadZipFile("bad entry")
            ids.add(archive.read("ppt/slidora-id.txt").decode())
    except Exception as error:
        print("HALF-WRITTEN", name, error, file=sys.stderr)
print("\n".join(sorted(ids)))
'
}

library_ids() {
  ids_in "$lib" 2>/dev/null | grep -v '^$'
}

check_after_kill() {
  local what=$1 before=$2 now damaged
  damaged=$(ids_in "$lib" "$trash" "$src" 2>&1 >/dev/null)
  [[ -z "$damaged" ]] || fail "$what: $damaged"
  now=$(ids_in "$lib" "$trash" "$src" 2>/dev/null | grep -v '^$')
  local missing
  missing=$(comm -23 <(echo "$before") <(echo "$now"))
  [[ -z "$missing" ]] || fail "$what: packages lost: $(echo $missing)"
}

check_index() {
  local what=$1 listed on_disk
  "$cli" rescan all >/dev/null 2>"$work/rescan.err" || fail "$what: rescan failed: $(cat "$work/rescan.err")"
  listed=$("$cli" list --all --paths 2>/dev/null)
  on_disk=$(find "$lib" -mindepth 2 -maxdepth 2 -type f \( -iname '*.pptx' -o -iname '*.potx' -o -iname '*.ppsx' \) \
    ! -name '~$*' | sort)
  [[ "$(echo "$listed" | sort)" == "$on_disk" ]] ||
    fail "$what: index and disk differ: $(diff <(echo "$listed" | sort) <(echo "$on_disk") | head -5 | tr '\n' ' ')"
  [[ -z "$(echo "$listed" | sort | uniq -d)" ]] || fail "$what: a package is listed twice"
}

# How long an operation takes when left alone (ms), to spread the kills over it.
duration_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# Runs the operation `kills` times, killing the k-th run at (k - 0.5) / kills of
# the part of its undisturbed duration that follows the start-up (measured as
# a plain count), with checks after each kill.
kill_spread() {
  local name=$1 prepare=$2
  shift 2
  eval "$prepare"
  local total base
  base=$(duration_ms "$cli" count --in 0)
  total=$(duration_ms "$@")
  check_index "$name (undisturbed)"
  local k delay before pid
  for ((k = 1; k <= kills; k++)); do
    eval "$prepare"
    before=$( (library_ids; ids_in "$src" 2>/dev/null) | grep -v '^$' | sort -u)
    ((total > base)) || total=$((base + 1))
    delay=$((base + (2 * k - 1) * (total - base) / (2 * kills)))
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check_after_kill "$name killed at ${delay}ms of ${total}ms" "$before"
    check_index "$name killed at ${delay}ms"
  done
  echo "$name: $kills kills over ${total}ms checked"
}

# Hand-copied packages in the charts folder, most of them filed elsewhere,
# so that a rescan has packages to move.
misfile() {
  local i=0 file
  for file in "$src"/clip-000[0-2]*.pptx; do
    cp "$file" "$lib/PPT数据图表/hand-$RANDOM-$i.pptx"
    i=$((i + 1))
  done
}

kill_spread import ":" "$cli" import "$src"
kill_spread rescan "misfile" "$cli" rescan 2
kill_spread classify-flags ":" "$cli" classify --in 0 --set-axis 1=BL02 --set-stars 4 --add-tag crash
kill_spread classify-move ":" "$cli" classify --in bin --set-category 1
kill_spread remove "\"$cli\" import \"$src\" >/dev/null 2>&1" "$cli" remove --in 1

# A removal on a nearly full file system: its backup copies must not need room
# for the bytes. The library moves to a small tmpfs (needs root, as in CI),
# filled after each fresh import up to a little less than the smallest package;
# the packages are counted in the library and the trash only, since their
# sources stay outside and would hide a loss.
small=$work/small
mkdir -p "$small"
if mount -t tmpfs -o size=24m tmpfs "$small" 2>/dev/null; then
  trap 'umount -l "$small" 2>/dev/null; rm -rf "$work"' EXIT
  big=$work/big-source
  "$make_packages" "$big" 30 150000 400000 11 big || exit 1
  printf '[General]\nMy_PPTClipDir=%s\n\n[Database]\nDatabase=%s\n' "$small" "$work/index-small.fdb" \
    >"$XDG_CONFIG_HOME/Norvel/Slidora.conf"
  lib="$small/我的Slidora"
  trash="$small/.Trash-$(id -u)/files"
  src=$work/no-sources
  mkdir -p "$src"
  fresh_full_library() {
    rm -rf "$lib" "$small/.Trash-$(id -u)" "$small/ballast"
    "$cli" import "$big" >/dev/null 2>&1
    dd if=/dev/zero of="$small/ballast" bs=64k status=none 2>/dev/null
    truncate -s -128K "$small/ballast"
  }
  kill_spread remove-nearly-full fresh_full_library "$cli" remove --in 1
else
  echo "remove-nearly-full: skipped (cannot mount a small tmpfs here)"
fi

if ((failures > 0)); then
  echo "$failures failures"
  exit 1
fi
echo "crash safety: all checks passed"
