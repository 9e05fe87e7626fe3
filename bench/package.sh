#!/usr/bin/env bash
# Package properties benchmark: reading the five texts and the thumbnail of
# every package in a folder (against exiftool and cat), and rewriting the core
# properties of a 50 MB package (against cp+sync and a full recompression).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
tool=$build/bench/package_bench_tool
corpus=${CORPUS_DIR:-$here/../../shared/corpus}
count=${PACKAGE_COUNT:-1000}
[[ -x "$tool" ]] || { echo "build $tool first (make build)"; exit 1; }
[[ -d "$corpus" ]] || { echo "no corpus at $corpus"; exit 1; }
for program in python3 exiftool; do
  command -v "$program" >/dev/null || { echo "$program is missing (make deps-bench)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/bench_package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# 1,000 packages made from the corpus decks, each with its own core texts,
# and a 50 MB package: a real deck with a large stored media entry added.
python3 - "$corpus" "$work" "$count" <<'PY'
import os, sys, zipfile
corpus, work, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
decks = []
for root, _, files in os.walk(corpus):
    for name in sorted(files):
        path = os.path.join(root, name)
        if name.endswith('.pptx'):
            try:
                with zipfile.ZipFile(path) as z:
                    if 'docProps/core.xml' in z.namelist():
                        decks.append(path)
            except zipfile.BadZipFile:
                pass
decks.sort()
core = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
        'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Deck {0}</dc:title>'
        '<dc:subject>ZT0{1}-主题{0}</dc:subject><dc:creator>Creator {0}</dc:creator>'
        '<cp:keywords>BJ1-蓝色;XJ-三级</cp:keywords><dc:description>tag{0};other</dc:description>'
        '<cp:category>LB1-PPT主题模板</cp:category></cp:coreProperties>')
os.makedirs(os.path.join(work, 'generated'))
for i in range(count):
    source = decks[i % len(decks)]
    target = os.path.join(work, 'generated', 'deck%04d.pptx' % i)
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, 'w') as zout:
        for info in zin.infolist():
            data = core.format(i, i % 9).encode() if info.filename == 'docProps/core.xml' else zin.read(info)
            zout.writestr(info, data, compress_type=info.compress_type)
biggest = max(decks, key=os.path.getsize)
os.makedirs(os.path.join(work, 'big'))
big = os.path.join(work, 'big', 'big.pptx')
with zipfile.ZipFile(biggest) as zin, zipfile.ZipFile(big, 'w') as zout:
    for info in zin.infolist():
        zout.writestr(info, zin.read(info), compress_type=info.compress_type)
    media = zipfile.ZipInfo('ppt/media/media1.mp4', (2024, 1, 2, 3, 4, 6))
    zout.writestr(media, os.urandom(50 * 1000 * 1000 - os.path.getsize(biggest)), compress_type=zipfile.ZIP_STORED)
PY

now() { date +%s%N; }
# Best wall time of three runs of a command, in seconds.
best_of_three() {
  local best="" start end took
  for _ in 1 2 3; do
    start=$(now); "$@" >/dev/null 2>&1; end=$(now)
    took=$(((end - start) / 1000))
    if [[ -z "$best" || $took -lt $best ]]; then best=$took; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.6f", us / 1e6 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
read_ours() { "$tool" read "$1"; }
read_exiftool() { exiftool -r -json -Subject -Keywords -Category -Description -Creator "$1"; }
read_cat() { find "$1" -type f -name '*.p[po][tp][xm]' -exec cat {} +; }

measure_reading() {
  local label=$1 prefix=$2 folder=$3 packages ours exif cat_time
  read_cat "$folder" >/dev/null # warm the page cache for everyone alike
  packages=$("$tool" read "$folder" | sed -n 's/^packages=\([0-9]*\).*/\1/p')
  ours=$(best_of_three read_ours "$folder")
  exif=$(best_of_three read_exiftool "$folder")
  cat_time=$(best_of_three read_cat "$folder")
  echo "# $label: $packages packages; ours ${ours}s, exiftool ${exif}s, cat ${cat_time}s (whole runs, start-up included)"
  echo "RESULT ${prefix}read_packages_per_s=$(ratio "$packages" "$ours")"
  echo "RESULT ${prefix}read_vs_exiftool=$(ratio "$exif" "$ours")"
  echo "RESULT ${prefix}read_vs_cat=$(ratio "$ours" "$cat_time")"
}

measure_reading "generated" "" "$work/generated"
measure_reading "corpus" "corpus_" "$corpus"

# Rewriting: ours (median of five), cp of the file plus sync of the copy (the
# floor for a durable write), and Python's zipfile recompressing every entry.
big=$work/big/big.pptx
size_mb=$(awk -v b="$(stat -c %s "$big")" 'BEGIN { printf "%.1f", b / 1e6 }')
ours_ms=$("$tool" rewrite "$big" 5 | sed -n 's/^median_ms=//p')
cp_runs=()
for _ in 1 2 3 4 5; do
  start=$(now); cp "$big" "$work/big/copy.pptx"; sync "$work/big/copy.pptx"; end=$(now)
  cp_runs+=($(((end - start) / 1000)))
  rm -f "$work/big/copy.pptx"
done
cp_ms=$(printf '%s\n' "${cp_runs[@]}" | sort -n | sed -n 3p | awk '{ printf "%.3f", $1 / 1000 }')
recompress_ms=$(python3 - "$big" <<'PY'
import os, sys, time, zipfile
source = sys.argv[1]
runs = []
for _ in range(3):
    target = source + '.tmp'
    start = time.perf_counter()
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            data = zin.read(info)
            info.compress_type = zipfile.ZIP_DEFLATED
            zout.writestr(info, data)
    with open(target, 'rb+') as f:
        os.fsync(f.fileno())
    os.replace(target, source)
    runs.append((time.perf_counter() - start) * 1000)
print('%.3f' % sorted(runs)[1])
PY
)
echo "# rewrite of a ${size_mb} MB package: ours ${ours_ms} ms, cp+sync ${cp_ms} ms, full recompression ${recompress_ms} ms"
echo "RESULT rewrite_ms=$ours_ms"
echo "RESULT rewrite_vs_cp=$(ratio "$ours_ms" "$cp_ms")"
echo "RESULT rewrite_vs_recompress=$(ratio "$recompress_ms" "$ours_ms")"
