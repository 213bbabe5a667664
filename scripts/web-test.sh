#!/usr/bin/env bash
# The browser build's tests: the unit suite built with emscripten and run
# under node, then the page in headless Chromium on a phone's screen (its
# benchmark lines are figures, never a pass or fail). Installs what is
# missing; playwright-core comes from npm once, into the cache.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --tests
ctest --test-dir build/web-cmake --output-on-failure -j "$(nproc)"
modules="${XDG_CACHE_HOME:-$HOME/.cache}/zombie-arena/web/npm"
if [ ! -d "$modules/node_modules/playwright-core" ]; then
  mkdir -p "$modules"
  npm install --prefix "$modules" --no-audit --no-fund --loglevel=error playwright-core@1.40
fi
ZA_NODE_MODULES="$modules" node tests/web/browser_test.mjs build/web
