#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary prefix, then the
# installed tool and window started with a home folder of their own. They read
# config/ and Res/ from share/slidora and keep the index in the user's data
# folder, created on the first start; nothing is written beside the
# executables. A copy of the build tree's program folder keeps everything
# beside the executable, as before.
# Arguments: the build folder.
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/slidora bin/slidora-cli share/applications/slidora.desktop \
  share/slidora/config/config.xml share/slidora/Res/config.xml share/slidora/Res/WinShadow.png \
  share/slidora/Res/Buttons; do
  [[ -e "$prefix/$file" ]] || fail "not installed: $file"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/slidora.png
  [[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || fail "no PNG icon at $size"
done
grep -qx 'Exec=slidora' "$prefix/share/applications/slidora.desktop" || fail "the entry does not start slidora"
grep -qx 'Icon=slidora' "$prefix/share/applications/slidora.desktop" || fail "the entry names another icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/slidora.desktop" || fail "desktop-file-validate"
fi

# A user of our own; TMPDIR also keeps the single-instance socket apart from other tests'.
export HOME=$work/home TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DOCUMENTS_DIR
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
data=$HOME/.local/share/Norvel/Slidora
library=$HOME/Documents/我的Slidora

# The installed window, headless: the index is created on its first start.
"$prefix/bin/slidora" &
pid=$!
for _ in $(seq 300); do
  [[ -f "$data/db/PPTFileInfo.fdb" ]] && break
  sleep 0.1
done
[[ -f "$data/db/PPTFileInfo.fdb" ]] || fail "the installed program made no index in $data/db"
# SIGTERM only once the window runs: until the program catches SIGHUP (its own
# handlers come last), a signal reaches the index engine's handlers instead.
for _ in $(seq 300); do
  caught=$(sed -n 's/^SigCgt:\s*//p' "/proc/$pid/status" 2>/dev/null || echo 0)
  (((16#${caught:-0} & 1) != 0)) && break
  sleep 0.1
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail "the installed program ended with $status"
[[ -d "$library" ]] || fail "no default library at $library"

# The installed tool finds the same index.
"$prefix/bin/slidora-cli" count >/dev/null || fail "the installed tool cannot count"
[[ ! -e "$prefix/bin/db" && ! -e "$prefix/share/slidora/db" && ! -e "$prefix/我的Slidora" ]] ||
  fail "something was written beside the installed program"

# The build tree's layout in a copy: everything beside the executable.
tree=$work/tree
mkdir -p "$tree/bin"
cp -r "$build/bin/slidora-cli" "$build/bin/config" "$build/bin/Res" "$tree/bin/"
"$tree/bin/slidora-cli" count >/dev/null || fail "the build-tree tool cannot count"
[[ -f "$tree/bin/db/PPTFileInfo.fdb" ]] || fail "the build-tree tool kept its index elsewhere"
[[ -d "$tree/我的Slidora" ]] || fail "the build-tree library is not beside the program folder"
echo "installed layout and build-tree layout: ok"
