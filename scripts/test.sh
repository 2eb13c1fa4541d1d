#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
cd "$here/build"
export QT_QPA_PLATFORM=offscreen
# The searches against published figures that run for minutes carry the label `long`:
# run them with `ctest -L long`.
ctest --output-on-failure --parallel "$(nproc)" --timeout 1200 --label-exclude long
