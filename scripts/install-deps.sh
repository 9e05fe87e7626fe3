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
  # the server binary, for the tests that run a private server on loopback
  firebird3.0-server
  # the text index of the slides, for the search
  libxapian-dev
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

# The server package would start and enable the machine's own Firebird service.
# The tests start a private server of their own, so while the package installs,
# a policy-rc.d denies every service start (unless the machine already has one),
# and a service this run installed is left disabled afterwards.
server_was_installed=0
if dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
  server_was_installed=1
fi
policy=/usr/sbin/policy-rc.d
own_policy=0
if [[ ! -e $policy ]]; then
  printf '#!/bin/sh\n# Put here by install-deps.sh for the length of one install.\nexit 101\n' |
    $SUDO tee "$policy" >/dev/null
  $SUDO chmod 0755 "$policy"
  own_policy=1
fi
remove_own_policy() {
  if ((own_policy)); then $SUDO rm -f "$policy"; fi
}
trap remove_own_policy EXIT

$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

if ((!server_was_installed)) && [[ -x /etc/init.d/firebird3.0 ]]; then
  $SUDO update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
  if command -v deb-systemd-helper >/dev/null; then
    $SUDO deb-systemd-helper disable firebird3.0.service >/dev/null 2>&1 || true
  fi
fi
