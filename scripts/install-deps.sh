#!/usr/bin/env bash
# Installs every Debian package Kelvane needs to build, test and run. Runs as root on a fresh machine.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl1-mesa-dev
  qt6-charts-dev qt6-datavisualization-dev qt6-declarative-dev libpulse-dev
  libzip-dev zipcmp zipmerge ziptool libxlsxwriter-dev libsecret-1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth fonts-dejavu-core poppler-utils
  clang libclang-rt-14-dev pulseaudio pulseaudio-utils
  # Walking the windows as a user does: a window manager, screenshots and input under Xvfb.
  openbox imagemagick xdotool
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
