#!/usr/bin/env bash
# Builds and runs the engine benchmarks (rounds per second of named configurations).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
for b in "$here"/build/bin/bench_*; do [ -x "$b" ] && "$b" "$@"; done
