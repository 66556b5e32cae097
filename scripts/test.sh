#!/usr/bin/env bash
# Installs what the tests need, builds the Linux and the Windows program, and runs every test:
# the include and format checks, the unit tests (also under the sanitizers) and both programs end
# to end on a private desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-all.sh
jobs=$(nproc)

# Among the tests: lint.layers (includes run one way, from the platform layers down to the window
# toolkit) and lint.format (a file the formatter would change fails the run).
ctest --test-dir build/linux --output-on-failure -j "$(( jobs < 8 ? jobs : 8 ))"
