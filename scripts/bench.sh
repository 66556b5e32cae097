#!/usr/bin/env bash
# Builds both programs and runs every benchmark, printing one table: start-up, memory, idle cost,
# a second start and clicks, each the median of alternating runs against a floor from the same
# run (bench/bench.py says what each floor is). A few minutes; --short runs each once.
#   scripts/bench.sh [--short] [--only x11|wine] [--runs N] [--clicks N] [--idle-seconds S]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-all.sh >/dev/null

exec python3 bench/bench.py build/linux build/win32 "$@"
