#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
# With no display (a server, CI), the headless runner plays a level with its bot instead.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the bot plays level 1 headless (pass --headless or options to choose)."
  set -- --headless --bot --levels 1
fi
exec build/release/app/zombie-arena "$@"
