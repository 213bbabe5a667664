#!/usr/bin/env bash
# Installs what is missing, builds the game alone (the tests and benchmarks
# are the test command's), and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "Building the game into build/release (a minute the first time, seconds after)..."
log="$(mktemp)"
if ! { cmake --preset release && cmake --build --preset release --target zombie-arena -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
# With no display (a server, CI), the headless runner plays a level with its
# bot instead, in a data folder of its own: a demonstration must not hand the
# player's own profile a level and money they never earned.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the bot plays level 1 headless in a temporary data folder (pass --headless or options to choose)."
  data="$(mktemp -d)"
  trap 'rm -rf "$data"' EXIT
  build/release/app/zombie-arena --headless --bot --levels 1 --data-dir "$data"
  exit
fi
exec build/release/app/zombie-arena "$@"
