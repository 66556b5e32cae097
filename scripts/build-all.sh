#!/usr/bin/env bash
# Installs what the tests need, then builds the Windows program (mingw-w64) with its release
# files, and the Linux program with its tests, in build/win32 and build/linux. The test and
# benchmark commands start here; the run command keeps a tree of its own (build/run).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)
# The toolchain is read on the first configure only; CMake warns that it went unused on later ones.
toolchain=()
[ -f build/win32/CMakeCache.txt ] || toolchain=(--toolchain cmake/mingw-w64-x86_64.cmake)
cmake -S . -B build/win32 -G Ninja "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j "$jobs"
# The ZIP and the installer, in build/win32/release.
cmake --build build/win32 --target package

cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DKEYBOARD_WINDOWS_BUILD="$PWD/build/win32" >/dev/null
cmake --build build/linux -j "$jobs"
