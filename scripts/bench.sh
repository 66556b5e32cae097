#!/usr/bin/env bash
# Builds both programs and runs every benchmark, printing one table: start-up, memory, idle cost,
# a second start and clicks, each the median of alternating runs against a floor from the same
# run (bench/bench.py says what each floor is). A few minutes; --short runs each once.
#   scripts/bench.sh [--short] [--only x11|wine] [--runs N] [--clicks N] [--idle-seconds S]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)
cmake -S . -B build/win32 -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j "$jobs" >/dev/null

cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DKEYBOARD_WINDOWS_BUILD="$PWD/build/win32" >/dev/null
cmake --build build/linux -j "$jobs" >/dev/null

exec python3 bench/bench.py build/linux build/win32 "$@"
