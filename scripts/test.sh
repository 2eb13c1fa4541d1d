#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test, then builds the fuzz programs
# with clang.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
cd "$here/build"
export QT_QPA_PLATFORM=offscreen
# Tests that run for minutes (index searches and engine comparisons against published figures)
# carry the label `long`; a developer can skip them locally with `ctest -LE long`.
ctest --output-on-failure --parallel "$(nproc)" --timeout 1200
# The fuzz programs are built with clang, so the fuzz build the README describes keeps working.
bash "$here/scripts/fuzz-build.sh"
