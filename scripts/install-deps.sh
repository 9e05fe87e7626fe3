#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Slidora need.
# Idempotent: asks dpkg first and calls apt-get only for what is missing.
#   install-deps.sh          build, test and run
#   install-deps.sh bench    also the tools the benchmarks compare against
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build ccache g++ clang libclang-rt-14-dev pkg-config clang-format make
  # libraries
  qt6-base-dev qt6-base-dev-tools libqt6dbus6 libqt6test6 libqt6widgets6 qt6-qpa-plugins
  libzip-dev zipcmp zipmerge ziptool libpugixml-dev
  # index database: client, headers and the embedded engine
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-common firebird3.0-utils
  # tests
  libgtest-dev libgmock-dev dbus dbus-x11
  # the program under a real X server: server, pointer, screenshots, a window manager
  xvfb xdotool x11-utils imagemagick openbox
  # fonts with CJK glyphs for the Chinese UI texts
  fonts-wqy-microhei
)
if [[ "${1:-}" == "bench" ]]; then
  packages+=(libimage-exiftool-perl hyperfine python3 zip unzip bc)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
