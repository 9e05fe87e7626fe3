#!/usr/bin/env bash
# The real program under a real X server with a window manager: it starts on a
# small library of corpus packages, shows cells, switches view on a click,
# hands a double-clicked clip to the default handler, shows the mini bar when
# minimised, comes back when a second start hands over (which exits 0), and
# ends cleanly on SIGTERM.
# Usage: xvfb_window.sh SLIDORA SLIDORA_CLI CORPUS_DIR [SCREENSHOT_OUT]
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

slidora=$1
cli=$2
corpus=$3
out=${4:-}
for tool in Xvfb xdotool import openbox; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[[ -d "$corpus" ]] || { echo "SKIP: no corpus at $corpus"; exit 77; }
# ImageMagick's own convert, not a stand-in earlier on the PATH.
convert=/usr/bin/convert

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME/Norvel" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$work/library" "$work/drop"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[General]\nMy_PPTClipDir=%s\n\n[Database]\nDatabase=%s\n' "$work/library" "$work/index.fdb" \
  >"$XDG_CONFIG_HOME/Norvel/Slidora.conf"

# A small library: eight corpus packages in the first category, three in the bin.
mapfile -t packages < <(find "$corpus/document-templates" "$corpus/python-pptx/features" -type f -iname '*.pptx' | sort | head -n 11)
for i in "${!packages[@]}"; do cp "${packages[$i]}" "$work/drop/clip$i.pptx"; done
mkdir -p "$work/drop/later"
mv "$work/drop"/clip8.pptx "$work/drop"/clip9.pptx "$work/drop"/clip10.pptx "$work/drop/later/" 2>/dev/null
# The first eight carry the first category in their core properties.
python3 - "$work/drop"/clip*.pptx <<'PY' || fail "could not classify the copies"
import re, sys, zipfile
category = "ZTMB-主题模板"
for name in sys.argv[1:]:
    with zipfile.ZipFile(name) as source:
        entries = [(info, source.read(info)) for info in source.infolist()]
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as target:
        for info, data in entries:
            if info.filename == "docProps/core.xml":
                text = re.sub(r"<cp:category>.*?</cp:category>|<cp:category/>", "", data.decode("utf-8"), flags=re.S)
                text = text.replace("</cp:coreProperties>", "<cp:category>%s</cp:category></cp:coreProperties>" % category)
                data = text.encode("utf-8")
            target.writestr(info, data)
PY
"$cli" import "$work/drop"/clip*.pptx "$work/drop/later" >/dev/null || fail "import"

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The desktop's default handler: a stand-in that records what it is given.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$work/opened.txt" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:$PATH" "$slidora" >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Slidora V1.0' | head -n 1)
[[ -n "$window" ]] || { fail "no main window"; cat "$work/first.log"; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
[[ "$WIDTH" == 882 && "$HEIGHT" == 741 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 882x741"

pixel() { # colour of the screenshot at x y as #RRGGBB
  "$convert" "$work/shot.png" -format '#%[hex:p{'"$1,$2"'}]' info:- 2>/dev/null | cut -c1-7
}
shoot() { import -window root "$work/shot.png"; }

# The bin button, then the first category again: the view follows the clicks.
xdotool mousemove $((X + 26)) $((Y + 235)) click 1
sleep 2
shoot
bin_count=$(pixel $((X + 52 + 1 + 113 + 3)) $((Y + 25 + 5 + 3)))
[[ "$bin_count" == "#E94F1B" ]] || fail "count label not drawn (got $bin_count)"
xdotool mousemove $((X + 26)) $((Y + 39)) click 1
sleep 3
# Select the first clip, as a user does before opening it.
xdotool mousemove $((X + 150)) $((Y + 130)) click 1
sleep 1
shoot
[[ "$(pixel $((X + 5)) $((Y + 400)))" == "#F3F3F3" ]] || fail "level-1 column not drawn"
# The first cell holds a picture: its area is not plain white.
colours=$("$convert" "$work/shot.png" -crop 160x100+$((X + 75))+$((Y + 75)) +repage -unique-colors -format '%w' info:-)
((colours > 4)) || fail "the first cell shows no picture ($colours colours)"

# A double-click on the clip hands its file to the default handler.
xdotool mousemove $((X + 150)) $((Y + 125)) click --repeat 2 --delay 80 1
for _ in $(seq 30); do [[ -s "$work/opened.txt" ]] && break; sleep 0.1; done
opened=$(head -n 1 "$work/opened.txt" 2>/dev/null)
opened_file=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(urllib.parse.urlparse(sys.argv[1]).path))' "$opened")
if [[ "$opened" != file://* || ! -f "$opened_file" || "$opened_file" != "$work/library/"* ]]; then
  fail "the double-click did not hand a library file to the default handler (got '$opened')"
fi

# Minimised, the window leaves the mini bar on screen.
xdotool windowminimize "$window"
sleep 1
xprop -id "$window" _NET_WM_STATE | grep -q HIDDEN || fail "the window did not minimise"
timeout 5 xdotool search --sync --onlyvisible --name 'Slidora最小化' >/dev/null || fail "no mini bar"

# A second start hands over to the first (which comes back) and ends with 0.
timeout 10 "$slidora" >/dev/null 2>&1
rc=$?
[[ $rc == 0 ]] || fail "second start ended with $rc"
kill -0 "$first" 2>/dev/null || fail "the first instance did not survive the second start"
sleep 1
xprop -id "$window" _NET_WM_STATE | grep -q HIDDEN && fail "the second start did not bring the window back"

kill -TERM "$first"
for _ in $(seq 50); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$first" 2>/dev/null; then
  fail "SIGTERM did not end the program"
else
  wait "$first"
  rc=$?
  [[ $rc == 0 ]] || fail "the program ended with $rc after SIGTERM"
fi

if [[ -n "$out" ]]; then
  "$convert" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
fi
((failures == 0)) && echo "xvfb window test passed"
exit $((failures > 0))
