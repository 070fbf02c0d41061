#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, test and run. Run as root
# (or with sudo available). Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-translations-l10n
  libsodium-dev libx11-dev
  qt6-charts-dev libqt6opengl6-dev libxlsxwriter-dev libsimdjson-dev
  libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  clang libclang-rt-14-dev
  hyperfine unrtf pandoc ccache
  dpkg-dev desktop-file-utils appstream
  openssh-server openssh-client sshfs
  samba smbnetfs
  lintian clang-format
  openbox xdotool x11-utils
)

missing=()
# The machine may carry its own Node.js with npm (which conflicts with Debian's npm package).
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The independent GIFT reader the bank tests compare with (npm registry; skipped offline).
"$(dirname "$0")/setup-gift.sh"
