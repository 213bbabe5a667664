#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
if [ $# -eq 0 ]; then
  set -- --headless --bot --levels 1
fi
exec build/release/app/zombie-arena "$@"
