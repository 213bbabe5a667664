#!/usr/bin/env bash
# Remakes the screenshots in docs/ (menu, mid-wave, explosion, win, shop)
# in a 540 x 960 window on a virtual display; the README shows mid-wave.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
ZA_CONTENT_DIR="$PWD/content" tests/window/with_display.sh build/release/app/docs_screenshots docs
