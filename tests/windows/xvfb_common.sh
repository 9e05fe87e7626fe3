#!/usr/bin/env bash
# Shared ground of the xvfb_*.sh tests: a private work folder cleaned on exit,
# a failure counter, private XDG folders with the program's settings pointing
# into the work folder, an X server with a window manager, and the program
# started on it with its main window found. Sourced, never run.

# ImageMagick's own convert, not a stand-in earlier on the PATH.
convert=/usr/bin/convert

# Skips the test (exit 77) when one of the named tools is not installed.
xvfb_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# A temporary work folder; whatever was started is ended and the folder taken
# away on exit (kept when SLIDORA_KEEP_WORK is set, to look into a failure).
work=$(mktemp -d)
pids=()
xvfb_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [[ -n "${SLIDORA_KEEP_WORK:-}" ]] && echo "kept $work" || rm -rf "$work"
}
trap xvfb_cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Private config, data and runtime folders, and settings putting the library
# in $work/library and the index in $work/index.fdb. Further folders to make
# are given as arguments.
xvfb_private_home() {
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
  mkdir -p "$XDG_CONFIG_HOME/Norvel" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$work/library" "$@"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf '[General]\nMy_PPTClipDir=%s\n\n[Database]\nDatabase=%s\n' "$work/library" "$work/index.fdb" \
    >"$XDG_CONFIG_HOME/Norvel/Slidora.conf"
}

# An X server on a display picked at random from FIRST to FIRST+399, and a
# window manager on it.
xvfb_start_display() {
  display=:$(($1 + RANDOM % 400))
  Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
}

# Starts COMMAND (the program itself when none is given) with its output in
# LOG, and waits for its main window: sets program, window and the window's
# X, Y, WIDTH, HEIGHT. Without a window the test ends there.
xvfb_start_program() {
  local log=$1
  shift
  (($# > 0)) || set -- "$slidora"
  "$@" >"$log" 2>&1 &
  program=$!
  pids+=("$program")
  window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Slidora V1.0' | head -n 1)
  [[ -n "$window" ]] || { fail "no main window"; cat "$log"; exit 1; }
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
}

# The whole screen in $work/shot.png.
shoot() { import -window root "$work/shot.png"; }

# The main window's count label in the last shot, as $work/NAME.png (68x24 at
# 113,5 in the tab bar, which starts at 53,25).
count_label() { "$convert" "$work/shot.png" -crop "68x24+$((X + 166))+$((Y + 30))" +repage "$work/$1.png"; }
# Whether $work/A.png and $work/B.png are the same pixel for pixel.
same() { [[ "$("$convert" "$work/$1.png" "$work/$2.png" -metric AE -compare -format '%[distortion]' info: 2>/dev/null)" == 0 ]]; }
# Shoots until the count label holds still for a second (the listing ended),
# at most TRIES seconds (20 when not given); the label is left in $work/NAME.png.
settled_label() {
  shoot
  count_label "$1"
  for _ in $(seq "${2:-20}"); do
    sleep 1
    shoot
    count_label settled
    same settled "$1" && return 0
    cp "$work/settled.png" "$work/$1.png"
  done
  return 1
}

# Sends SIGTERM to the program and gives it five seconds to end; fails (returns
# 1) when it is still running then.
xvfb_stop_program() {
  kill -TERM "$program"
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$program" 2>/dev/null
}
