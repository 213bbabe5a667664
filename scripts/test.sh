#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
ctest --preset release -j "$(nproc)"
# The benchmarks print their figures (speed is measured here, never asserted in a test).
ZA_CONTENT_DIR="$PWD/content" build/release/bench/za_bench --benchmark_min_time=0.05
if [ -f scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh
fi
