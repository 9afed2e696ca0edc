#!/usr/bin/env bash
# Installs with apt-get whatever the build, the tests and the editor need and is missing. Safe to run again.
#   scripts/install-deps.sh [PACKAGE...]   only the named packages, when given (the Windows lane's own list)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  qt6-base-dev qt6-translations-l10n qt6-l10n-tools libgl-dev
  xvfb xdotool x11-utils openbox
  dpkg-dev librsvg2-bin desktop-file-utils appstream shared-mime-info
  clang-format clang libclang-rt-14-dev ccache strace acl attr fonts-wine
  fusefat dosfstools
)

if [ $# -gt 0 ]; then
  packages=("$@")
fi

# apt-get takes one installer at a time and fails at once on another's lock: the lanes and the Qt build, which
# may run side by side, wait for each other here instead.
exec 9>/tmp/vireclat-install-deps.lock
flock 9

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
