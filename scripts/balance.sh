#!/usr/bin/env bash
# The balance report and its plot: installs what is missing, builds, plays
# each level over many seeds with the human-like bot, writes the CSV and the
# difficulty curve. Extra arguments go to the game (e.g. --from 1 --to 10 --shop).
#   bash scripts/balance.sh [out-prefix (default build/balance)] [game options...]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/balance}"
[ $# -gt 0 ] && shift
bash scripts/setup.sh
if ! dpkg-query -W -f='${Status}' python3-matplotlib 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends python3-matplotlib
fi
bash scripts/build.sh release
mkdir -p "$(dirname "$out")"
build/release/app/zombie-arena --balance --bot human --seeds 20 --csv "$out.csv" "$@"
/usr/bin/python3 scripts/plot_balance.py "$out.csv" "$out.png"
echo "wrote $out.csv and $out.png"
