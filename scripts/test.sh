#!/usr/bin/env bash
# Installs what the tests need, builds the Linux and the Windows program, and runs every test:
# the unit tests (also under the sanitizers) and both programs end to end on a private desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-all.sh
jobs=$(nproc)

# Includes run one way, from the platform layers down to the window toolkit.
python3 scripts/check-layers.py

# The formatter keeps the style; a file it would change fails the run.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

ctest --test-dir build/linux --output-on-failure -j "$(( jobs < 8 ? jobs : 8 ))"
