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
  # The tests also run under locales that write numbers and dates their own way.
  locales
)
# Other spreadsheets and NumPy, to compare the worksheet's files with what they write and read,
# and xclip, to paste into it what another program put on the clipboard.
# No test needs them; set KELVANE_WALK_TOOLS=1 to install them for such a comparison by hand.
if [ "${KELVANE_WALK_TOOLS:-0}" = "1" ]; then
  packages+=(libreoffice-calc gnumeric python3-numpy xclip)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales the tests run under: a decimal comma (de_DE, fr_FR), day-first dates (en_GB) and the
# month-first US form.
wanted_locales=(de_DE.UTF-8 fr_FR.UTF-8 en_GB.UTF-8 en_US.UTF-8)
missing_locales=()
for l in "${wanted_locales[@]}"; do
  locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || missing_locales+=("$l")
done
if [ ${#missing_locales[@]} -gt 0 ]; then
  for l in "${missing_locales[@]}"; do
    $SUDO sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen >/dev/null
fi
