#!/usr/bin/env bash
# Builds the libFuzzer programs with clang into build-fuzz/, as the README's fuzz commands do, so
# the clang build of the tree keeps working. It builds them; it does not run them.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKELVANE_FUZZ=ON -DKELVANE_BENCH=OFF \
      "-DKELVANE_WERROR=${KELVANE_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_records fuzz_results fuzz_newsim
