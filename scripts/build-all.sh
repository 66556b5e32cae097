#!/usr/bin/env bash
# Installs what the tests need, then builds the Windows program (mingw-w64) and the Linux program
# with its tests, in build/win32 and build/linux. The test and benchmark commands start here.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)
cmake -S . -B build/win32 -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j "$jobs"

cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DKEYBOARD_WINDOWS_BUILD="$PWD/build/win32" >/dev/null
cmake --build build/linux -j "$jobs"
