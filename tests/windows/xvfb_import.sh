#!/usr/bin/env bash
# The import dialog in the real program under a real X server with a window
# manager: the import button opens it, "从文件夹添加" opens the folder dialog,
# where a folder is typed as a user would; "开始导入" imports it, and once the
# dialog is closed the main window's counts show the new clips. The dialog is
# photographed in its progress step.
# Usage: xvfb_import.sh SLIDORA SLIDORA_CLI CORPUS_DIR [DIALOG_SCREENSHOT_OUT]
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

slidora=$1
cli=$2
corpus=$3
out=${4:-}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
xvfb_require Xvfb xdotool import openbox
[[ -d "$corpus" ]] || { echo "SKIP: no corpus at $corpus"; exit 77; }
xvfb_private_home "$work/first" "$work/bulk"

# Two clips in the bin at start; the folder to import holds enough packages that
# the import lasts a few seconds on a busy machine.
mapfile -t packages < <(find "$corpus/document-templates" "$corpus/python-pptx/features" -type f -iname '*.pptx' | sort)
((${#packages[@]} >= 2)) || { echo "SKIP: too few corpus packages"; exit 77; }
cp "${packages[0]}" "$work/first/a.pptx"
cp "${packages[1]}" "$work/first/b.pptx"
"$cli" import "$work/first" >/dev/null || fail "the first import"
bulk=0
for round in 1 2 3 4 5 6 7 8; do
  for package in "${packages[@]}"; do
    cp "$package" "$work/bulk/clip-$round-$bulk.pptx"
    bulk=$((bulk + 1))
  done
done

xvfb_start_display 500

xvfb_start_program "$work/slidora.log"
main_x=$X main_y=$Y

# The view's count "%.5d" in the tab bar into the file named (by the main
# window's place: X and Y come to be the dialog's).
main_count_label() { "$convert" "$work/shot.png" -crop "68x24+$((main_x + 53 + 113))+$((main_y + 25 + 5))" +repage "$1"; }
# The bin (where packages without a category go), as it is before the import.
xdotool mousemove $((main_x + 26)) $((main_y + 235)) click 1
sleep 2
shoot
main_count_label "$work/count-before.png"

# The import button in the left column (30x30 at 11,286).
xdotool mousemove $((main_x + 26)) $((main_y + 301)) click 1
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '添加素材' | head -n 1)
[[ -n "$dialog" ]] || { fail "the import button opened no dialog"; cat "$work/slidora.log"; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$dialog")"
dialog_x=$X dialog_y=$Y
[[ "$WIDTH" == 418 && "$HEIGHT" == 248 ]] || fail "the dialog is ${WIDTH}x${HEIGHT}, not 418x248"

# "从文件夹添加" opens the folder dialog; the folder is typed into it.
xdotool mousemove $((dialog_x + 40)) $((dialog_y + 224)) click 1
chooser=$(timeout 10 xdotool search --sync --onlyvisible --name '请选择文件夹' | head -n 1)
[[ -n "$chooser" ]] || { fail "no folder dialog"; exit 1; }
sleep 1
xdotool windowactivate --sync "$chooser" 2>/dev/null
xdotool key --window "$chooser" ctrl+a
xdotool type --delay 20 "$work/bulk"
sleep 0.5
for _ in 1 2 3; do
  xdotool key Return
  sleep 1
  xdotool search --onlyvisible --name '请选择文件夹' >/dev/null 2>&1 || break
done
xdotool search --onlyvisible --name '请选择文件夹' >/dev/null 2>&1 && fail "the folder dialog did not take the folder"

# "开始导入", then the dialog in its progress step.
xdotool mousemove $((dialog_x + 366)) $((dialog_y + 228)) click 1
sleep 0.3
shoot
"$convert" "$work/shot.png" -crop "418x248+$dialog_x+$dialog_y" +repage "$work/progress.png"
[[ -n "$out" ]] && cp "$work/progress.png" "$out"
# A click on a button is no move: the dialog stays where it was.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[[ "$X,$Y" == "$dialog_x,$dialog_y" ]] || fail "the dialog moved from $dialog_x,$dialog_y to $X,$Y on a click"

# The link does nothing while the import runs; once it has ended it reads
# "查看待整理", which closes the dialog on the bin.
for _ in $(seq 240); do
  xdotool mousemove $((dialog_x + 36)) $((dialog_y + 224)) click 1
  sleep 0.5
  xdotool search --onlyvisible --name '添加素材' >/dev/null 2>&1 || break
done
xdotool search --onlyvisible --name '添加素材' >/dev/null 2>&1 && fail "the import did not end within two minutes"
sleep 3
shoot
main_count_label "$work/count-after.png"
differing=$(compare -metric AE "$work/count-before.png" "$work/count-after.png" null: 2>&1)
[[ "$differing" =~ ^[0-9]+$ && "$differing" -gt 0 ]] || fail "the count in the window did not change ($differing)"

xvfb_stop_program
wait "$program" 2>/dev/null
counted=$("$cli" count 2>/dev/null | sed -n 's/^全部素材 0*\([0-9][0-9]*\)$/\1/p')
echo "index after the import: ${counted:-?} clips (2 before, $bulk imported)"
((${counted:-0} == bulk + 2)) || fail "the index holds $counted clips, not $((bulk + 2))"

((failures == 0)) && echo "xvfb import test passed"
exit $((failures > 0))
