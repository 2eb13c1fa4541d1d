#!/usr/bin/env bash
# Configures and builds Kelvane into build/ (program, engine libraries, tests, benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
# Optimised without debug information: it builds in about two thirds of the time, which keeps the
# full test run short on small machines. Configure build/ yourself with RelWithDebInfo (the default
# of a plain configure) to debug.
# KELVANE_WERROR=ON (as CI sets it) makes every compiler warning an error.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
      "-DKELVANE_WERROR=${KELVANE_WERROR:-OFF}" >/dev/null
cmake --build build --parallel "$(nproc)"
