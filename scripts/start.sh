#!/usr/bin/env bash
# Installs what is needed, builds, seeds a data folder with the shipped files and starts Kelvane there.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
datadir="${KELVANE_DATA:-$here/build/datafolder}"
mkdir -p "$datadir"
# Seed only files the folder lacks, so a user's settings and runs are never overwritten.
cp -rn "$here/data/shipped/." "$datadir/" 2>/dev/null || true
cd "$datadir"
exec "$here/build/bin/Kelvane" "$@"
