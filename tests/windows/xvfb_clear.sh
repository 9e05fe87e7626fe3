#!/usr/bin/env bash
# The real program under a real X server with a window manager: a clip is
# selected in the bin, cleared through the toolbar's clear button and the
# dialog's buttons, and found in the trash (a private one: XDG_DATA_HOME is a
# temporary folder), gone from the library and from the view.
# Usage: xvfb_clear.sh SLIDORA SLIDORA_CLI CORPUS_DIR [SCREENSHOT_OUT]
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

slidora=$1
cli=$2
corpus=$3
out=${4:-}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
xvfb_require Xvfb xdotool import openbox
[[ -d "$corpus" ]] || { echo "SKIP: no corpus at $corpus"; exit 77; }

xvfb_private_home "$work/library/我的Slidora" "$work/drop"

# Three corpus packages without a category: they land in the bin.
mapfile -t packages < <(find "$corpus/document-templates" -type f -iname '*.pptx' | sort | head -n 3)
for i in "${!packages[@]}"; do cp "${packages[$i]}" "$work/drop/clip$i.pptx"; done
"$cli" import "$work/drop" >/dev/null || fail "import"
bin="$work/library/我的Slidora/暂待整理PPT"
before=$(find "$bin" -maxdepth 1 -name '*.pptx' | wc -l)
((before == 3)) || fail "the bin holds $before packages, not 3"

xvfb_start_display 90

xvfb_start_program "$work/program.log"

# The bin, then its first clip selected.
xdotool mousemove $((X + 26)) $((Y + 235)) click 1
sleep 2
xdotool mousemove $((X + 150)) $((Y + 130)) click 1
sleep 1
# The toolbar's clear button: the sixth of the row at 665 + 26 * 5 in the tab strip.
xdotool mousemove $((X + 52 + 1 + 795 + 10)) $((Y + 25 + 11 + 10)) click 1
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '清理素材' | head -n 1)
if [[ -z "$dialog" ]]; then
  fail "the clear dialog did not open"
else
  eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D/')" # DX, DY, ...
  go_x=$((DX + 330 + 36)) go_y=$((DY + 217 + 11))
  xdotool mousemove "$go_x" "$go_y" click 1 # 开始清理
  # The removal's last act on disk is taking its backup folder away; a click
  # before the finished step would land on the stop button.
  for _ in $(seq 200); do
    (($(find "$bin" -maxdepth 1 -name '*.pptx' | wc -l) < before)) && [[ ! -d "$bin/Backup" ]] && break
    sleep 0.1
  done
  sleep 2
  shoot
  xdotool mousemove "$go_x" "$go_y" click 1 # 完成清理
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '清理素材' >/dev/null 2>&1 || break
    sleep 0.1
  done
  xdotool search --onlyvisible --name '清理素材' >/dev/null 2>&1 && fail "the clear dialog did not close"
fi

after=$(find "$bin" -maxdepth 1 -name '*.pptx' | wc -l)
((after == before - 1)) || fail "the bin holds $after packages after the clear, not $((before - 1))"
mapfile -t trashed < <(find "$XDG_DATA_HOME/Trash/files" -maxdepth 1 -name '*.pptx' 2>/dev/null)
if ((${#trashed[@]} != 1)); then
  fail "the trash holds ${#trashed[@]} packages, not 1"
else
  name=$(basename "${trashed[0]}")
  [[ -f "$bin/$name" ]] && fail "$name is still in the library"
  grep -q "^Path=" "$XDG_DATA_HOME/Trash/info/$name.trashinfo" || fail "no trash record for $name"
  cmp -s "${trashed[0]}" "$work/drop/$name" || cmp -s "${trashed[0]}" "${packages[0]}" ||
    cmp -s "${trashed[0]}" "${packages[1]}" || cmp -s "${trashed[0]}" "${packages[2]}" ||
    fail "the trashed $name is not one of the packages"
fi
[[ -d "$bin/Backup" ]] && fail "the removal's backup folder was left behind"
xvfb_stop_program || fail "SIGTERM did not end the program"

# After the program has ended, the index lists two clips in the bin now.
listed=$("$cli" list --in bin --paths 2>/dev/null | grep -c '\.pptx')
((listed == before - 1)) || fail "the index lists $listed clips in the bin, not $((before - 1))"

if [[ -n "$out" && -f "$work/shot.png" && -n "${DX:-}" ]]; then
  "$convert" "$work/shot.png" -crop "418x248+${DX}+${DY}" +repage "$out"
fi
((failures == 0)) && echo "xvfb clear test passed"
exit $((failures > 0))
