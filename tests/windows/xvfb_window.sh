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
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
xvfb_require Xvfb xdotool import openbox
[[ -d "$corpus" ]] || { echo "SKIP: no corpus at $corpus"; exit 77; }
xvfb_private_home "$work/drop"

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

xvfb_start_display 90

# The desktop's default handler: a stand-in that records what it is given.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$work/opened.txt" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
xvfb_start_program "$work/first.log" env PATH="$work/bin:$PATH" "$slidora"
first=$program
[[ "$WIDTH" == 882 && "$HEIGHT" == 741 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 882x741"

pixel() { # colour of the screenshot at x y as #RRGGBB
  "$convert" "$work/shot.png" -format '#%[hex:p{'"$1,$2"'}]' info:- 2>/dev/null | cut -c1-7
}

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

if ! xvfb_stop_program; then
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
