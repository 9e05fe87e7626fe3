#!/usr/bin/env bash
# Rating from the keyboard in the real program under a real X server: select
# a clip, press a number key, filter the view by that star level in the star
# dialog, and read the count label. The label is compared, pixel for pixel,
# with the same label showing a known count (the bin holds exactly one clip).
# Usage: xvfb_rating.sh SLIDORA SLIDORA_CLI [SCREENSHOT_OUT]
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

slidora=$1
cli=$2
out=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
xvfb_require Xvfb xdotool import openbox python3
[[ -x "$convert" ]] || { echo "SKIP: ImageMagick's convert is not installed"; exit 77; }

xvfb_private_home "$work/drop/bin"

# Six clips of the first category and one without a category, made here.
python3 - "$work/drop" <<'PY' || { echo "could not make the packages"; exit 1; }
import sys, zipfile
drop = sys.argv[1]
core = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
        'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Deck</dc:title><dc:subject></dc:subject>'
        '<dc:creator>tester</dc:creator><cp:keywords></cp:keywords><dc:description></dc:description>'
        '<cp:category>%s</cp:category></cp:coreProperties>')
def package(name, category):
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>')
        z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>')
        z.writestr("ppt/presentation.xml", '<?xml version="1.0" encoding="UTF-8"?><p:presentation xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"/>')
        z.writestr("docProps/core.xml", core % category)
for i in range(6):
    package("%s/clip%d.pptx" % (drop, i), "ZTMB-主题模板")
package("%s/bin/loose.pptx" % drop, "")
PY
"$cli" import "$work/drop" >/dev/null || fail "import"

xvfb_start_display 90

xvfb_start_program "$work/slidora.log"

# Clips of the library whose core properties carry this star text.
stars_in_packages() {
  python3 - "$work/library" "$1" <<'PY'
import pathlib, sys, zipfile
hits = 0
for path in pathlib.Path(sys.argv[1]).rglob("*.pptx"):
    if "Backup" in path.parts or path.name.startswith("."):
        continue
    with zipfile.ZipFile(path) as z:
        hits += sys.argv[2] in z.read("docProps/core.xml").decode("utf-8")
print(hits)
PY
}

# The bin: exactly one clip, so its count label reads 00001.
xdotool mousemove $((X + 26)) $((Y + 235)) click 1
sleep 1
settled_label one || fail "the bin's count label does not settle"
# The first category: six clips.
xdotool mousemove $((X + 26)) $((Y + 39)) click 1
sleep 1
settled_label six || fail "the category's count label does not settle"
same one six && fail "the count label does not change between 1 and 6 clips"

# Select the first clip and give it three stars from the keyboard.
xdotool mousemove $((X + 150)) $((Y + 125)) click 1
sleep 1
xdotool key 3
for _ in $(seq 50); do [[ "$(stars_in_packages 'XJ-三级')" == 1 ]] && break; sleep 0.2; done
[[ "$(stars_in_packages 'XJ-三级')" == 1 ]] || fail "the key did not give one package three stars"
sleep 2

# The star strip of the first clip opens the star dialog: star 3, then "查看标星".
xdotool mousemove $((X + 154)) $((Y + 193)) click 1
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^星级$' | head -n 1)
if [[ -z "$dialog" ]]; then
  fail "no star dialog"
else
  # Where the dialog finally is: the program centres it, the window manager may place it first.
  previous=
  for _ in $(seq 20); do
    sleep 0.5
    place=$(xdotool getwindowgeometry --shell "$dialog")
    [[ "$place" == "$previous" ]] && break
    previous=$place
  done
  # Inside the dialog's own window: a click beside a control would start a drag.
  xdotool mousemove --window "$dialog" $((184 + 25)) $((85 + 25)) click 1
  sleep 0.5
  # "查看标星" closes the dialog; on a busy machine a click can come before the button is ready for it.
  for _ in 1 2 3; do
    xdotool mousemove --window "$dialog" $((250 + 36)) $((217 + 11))
    sleep 0.3
    xdotool click 1
    sleep 1
    xdotool search --onlyvisible --name '^星级$' >/dev/null 2>&1 || break
  done
  matched=no
  for _ in $(seq 20); do
    sleep 1
    shoot
    count_label filtered
    if same one filtered; then matched=yes; break; fi
  done
  [[ $matched == yes ]] || fail "the filtered view's count label does not read 00001"
fi
# The last look at the window, also (and above all) when something failed.
if [[ -n "$out" ]]; then
  "$convert" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
fi

xvfb_stop_program
# The index agrees with the packages.
listed=$("$cli" list --in 0 --stars 3 --paths 2>/dev/null | grep -c '\.pptx$')
[[ "$listed" == 1 ]] || fail "the index lists $listed clips with three stars, not 1"

((failures == 0)) && echo "xvfb rating test passed"
exit $((failures > 0))
