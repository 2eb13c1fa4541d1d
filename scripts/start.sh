#!/usr/bin/env bash
# Installs what is needed, builds, and starts Kelvane in its program folder. The program keeps all
# its files in the folder it runs from, so that folder (build/datafolder, or $KELVANE_DATA) gets
# the program, the engine libraries and, where missing, the shipped data files.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
datadir="${KELVANE_DATA:-$here/build/datafolder}"
mkdir -p "$datadir"
cp -f "$here/build/bin/Kelvane" "$here"/build/bin/libDravo*.so "$datadir/"
# Seed only files the folder lacks, so a user's settings, strategies and runs are never overwritten.
cp -rn "$here/data/shipped/." "$datadir/"
cd "$datadir"
exec "$datadir/Kelvane" "$@"
