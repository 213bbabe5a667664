#!/usr/bin/env bash
# Configures and builds one preset (release by default) with every core.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
# Paths under the checkout hash alike wherever it is cloned, so clones share one cache.
export CCACHE_BASEDIR="$PWD"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zombie-arena/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_NOHASHDIR=1
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
