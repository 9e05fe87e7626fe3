#!/usr/bin/env bash
# Searching inside slides in the real program under a real X server: a click
# in the search box of the tab bar, a word typed, Enter shows the clips whose
# slides say it, Esc goes back to the view. The count label is compared,
# pixel for pixel, with the labels of views whose counts are known: the first
# category holds exactly one clip, the bin twelve, and the word is on a slide
# of exactly one clip of the bin. The last look (the six sample presentations
# found) is the README's picture of searching.
# Usage: xvfb_search.sh SLIDORA SLIDORA_CLI CORPUS_DIR [SCREENSHOT_OUT]
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

slidora=$1
cli=$2
corpus=$3
out=${4:-}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
xvfb_require Xvfb xdotool import openbox python3
[[ -x "$convert" ]] || { echo "SKIP: ImageMagick's convert is not installed"; exit 77; }
[[ -d "$corpus" ]] || { echo "SKIP: no corpus at $corpus"; exit 77; }
xvfb_private_home "$work/drop/bin"

# The first category: one empty deck. The bin: the other six empty decks and
# the six sample presentations, which say "ONLYOFFICE" on their last slide;
# only the French one says "lance".
mapfile -t decks < <(find "$corpus/document-templates" -type f -iname '*.pptx' | LC_ALL=C sort)
((${#decks[@]} == 13)) || { echo "SKIP: the corpus's document templates are not the thirteen expected"; exit 77; }
for i in "${!decks[@]}"; do cp "${decks[$i]}" "$work/drop/bin/deck$i.pptx"; done
font=$(fc-match -f '%{file}' sans 2>/dev/null)
# Each deck gets a picture of its first slide's first words (the corpus's have
# none), and the first one the first category.
python3 - "$work/drop/bin" "$work/drop" "$convert" "$font" <<'PY' || fail "could not prepare the decks"
import glob, os, re, subprocess, sys, tempfile, zipfile
bin_folder, drop, convert, font = sys.argv[1:5]
def picture(words):
    with tempfile.NamedTemporaryFile(suffix=".jpg") as jpeg:
        command = [convert, "-size", "320x240", "xc:#f4f4f4", "-fill", "#e0531f", "-draw", "rectangle 0,0 320,36",
                   "-fill", "#333333"] + (["-font", font] if font else [])
        for line, (size, y) in zip(words, [(26, 120), (18, 160)]):
            command += ["-pointsize", str(size), "-annotate", "+20+%d" % y, line[:24]]
        subprocess.run(command + [jpeg.name], check=True)
        return open(jpeg.name, "rb").read()
def rewrite(source_name, target_name, category):
    with zipfile.ZipFile(source_name) as source:
        entries = [(info, source.read(info)) for info in source.infolist()]
    names = [info.filename for info, _ in entries]
    slide = next((data for info, data in entries if info.filename == "ppt/slides/slide1.xml"), b"")
    words = [w.strip() for w in re.findall(r"<a:t>([^<]*)</a:t>", slide.decode("utf-8")) if w.strip()][:2]
    with zipfile.ZipFile(target_name + ".new", "w", zipfile.ZIP_DEFLATED) as target:
        for info, data in entries:
            if info.filename == "docProps/thumbnail.jpeg":
                continue
            if info.filename == "docProps/core.xml" and category:
                text = re.sub(r"<cp:category>.*?</cp:category>|<cp:category/>", "", data.decode("utf-8"), flags=re.S)
                data = text.replace("</cp:coreProperties>",
                                    "<cp:category>%s</cp:category></cp:coreProperties>" % category).encode("utf-8")
            target.writestr(info, data)
        target.writestr("docProps/thumbnail.jpeg", picture(words or ["(empty)"]))
    os.replace(target_name + ".new", target_name)
    if source_name != target_name:
        os.remove(source_name)
rewrite(os.path.join(bin_folder, "deck2.pptx"), os.path.join(drop, "category.pptx"), "ZTMB-主题模板")  # en-US
for name in glob.glob(os.path.join(bin_folder, "*.pptx")):
    rewrite(name, name, None)
PY
"$cli" import "$work/drop" >/dev/null || fail "import"
[[ "$("$cli" search lance 2>/dev/null | grep -c '\.pptx$')" == 1 ]] || fail "the CLI does not find 'lance' in one clip"

xvfb_start_display 130
xvfb_start_program "$work/slidora.log"

# The search box: its right edge 8 left of the toolbar (at 665 in the bar at
# the window's first size), 24 high at 8 in the bar.
search_for() {
  xdotool mousemove $((X + 54 + 657 - 30)) $((Y + 25 + 8 + 12)) click 1
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 50 "$1"
  xdotool key Return
  sleep 1
}

xdotool mousemove $((X + 26)) $((Y + 39)) click 1
sleep 1
settled_label one 30 || fail "the first category's count label does not settle"
xdotool mousemove $((X + 26)) $((Y + 235)) click 1
sleep 1
settled_label bin 30 || fail "the bin's count label does not settle"
same one bin && fail "the count label does not change between 1 and 12 clips"

# The first search builds the text index from the packages, then lists.
search_for lance
settled_label found 30 || fail "the search's count label does not settle"
same found one || fail "the search for 'lance' does not show one clip"

xdotool key Escape
sleep 1
settled_label back 30 || fail "the count label does not settle after Esc"
same back bin || fail "Esc does not go back to the bin's twelve clips"

search_for ONLYOFFICE
settled_label six 30 || fail "the second search's count label does not settle"
same six bin && fail "the search for ONLYOFFICE shows the whole bin"
same six one && fail "the search for ONLYOFFICE shows one clip"
if [[ -n "$out" ]]; then
  "$convert" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
fi

xvfb_stop_program || fail "the program did not end on SIGTERM"
[[ "$("$cli" search ONLYOFFICE --in bin 2>/dev/null | grep -c '\.pptx$')" == 6 ]] ||
  fail "the CLI does not find ONLYOFFICE in six clips of the bin"

((failures == 0)) && echo "xvfb search test passed"
exit $((failures > 0))
