#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the reference
# documentation (refused when the kit has an undocumented member), the fuzzers for a
# bounded time, the benchmarks once (they print figures; speed is never a
# pass or fail), the browser build's tests (ZA_WEB_TESTS=0 leaves them
# out), then the whole native suite, whose summary closes the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
bash scripts/docs.sh
bash scripts/fuzz.sh
ZA_CONTENT_DIR="$PWD/content" build/release/bench/za_bench --benchmark_min_time=0.05
if [[ -x build/release/bench/za_window_bench ]] && command -v xvfb-run >/dev/null; then
  ZA_CONTENT_DIR="$PWD/content" xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/za_window_bench
fi
# The frame a player sees: level 5 in a window on the display (a virtual one if none).
if [[ -x build/release/bench/za_frame_bench ]]; then
  ZA_CONTENT_DIR="$PWD/content" tests/window/with_display.sh build/release/bench/za_frame_bench
fi
# The browser tests' log is kept so that a failure is told again at the end,
# below the native suite's long output.
web=0
web_log=build/web-test.log
if [ "${ZA_WEB_TESTS:-1}" != 0 ]; then
  bash scripts/web-test.sh 2>&1 | tee "$web_log" || web=${PIPESTATUS[0]}
fi
ctest --preset release -j "$(nproc)"
if [ "$web" -ne 0 ]; then
  echo "the browser build's tests failed (exit $web); what they said of it:"
  grep -E '^FAIL|Failed|failed|[Ee]rror|Timeout|timed out|Exception' "$web_log" | tail -n 40 || true
  echo "--- the last lines of $web_log:"
  tail -n 25 "$web_log"
  exit "$web"
fi
