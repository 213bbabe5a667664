#!/usr/bin/env bash
# A second game stands on the installed engine layer and kit alone: a fresh
# clone of the tree builds and installs them into a temporary prefix, a copy
# of examples/coin-catch is built against that prefix (and nothing of the
# tree), and it plays headless twice, its saved coins and language carried
# from the first run to the second.
#   example_on_installed_kit.sh SOURCE_DIR BUILD_TYPE
set -euo pipefail
source_dir=$1
build_type=${2:-RelWithDebInfo}
work=$(mktemp -d "${TMPDIR:-/tmp}/za-installed-kit.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

# The clone's paths under it are the tree's, so the shared compiler cache serves it.
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  git clone --quiet "$source_dir" "$work/clone"
else
  mkdir "$work/clone" && (cd "$source_dir" && tar --exclude=./build -cf - .) | tar -C "$work/clone" -xf -
fi
cmake -S "$work/clone" -B "$work/clone/build/release" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DZA_TESTS=OFF -DZA_BENCH=OFF -DZA_WINDOW=OFF >/dev/null
cmake --build "$work/clone/build/release" --target kit -j "$jobs" >/dev/null
cmake --install "$work/clone/build/release" --prefix "$work/prefix" >/dev/null
for f in lib/cmake/Zidiv/ZidivConfig.cmake lib/cmake/Zidiv/ZidivConfigVersion.cmake lib/libzidiv_engine.a \
         lib/libzidiv_kit.a include/zidiv/kit/game/GameManager.h include/zidiv/platform/core/World.h; do
  [ -f "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# The game's own code is no part of the packages, and nothing installed reaches for it.
for game in combat flow app; do
  [ ! -e "$work/prefix/include/zidiv/$game" ] || { echo "installed the game's $game/"; exit 1; }
done
if grep -rlE '#include "(combat|flow|app)/' "$work/prefix/include"; then
  echo "an installed header includes the game"; exit 1
fi

# As a developer starts a game: a copy of the example, pointed at the prefix.
cp -r "$source_dir/examples/coin-catch" "$work/coin-catch"
rm -rf "$work/coin-catch/build"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/zombie-arena/ccache} CCACHE_BASEDIR="$work" CCACHE_NOHASHDIR=1
fi
cmake -S "$work/coin-catch" -B "$work/coin-catch/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${launcher[@]}" >/dev/null
cmake --build "$work/coin-catch/build" -j "$jobs" >/dev/null
if grep -q "$source_dir\|$work/clone" "$work/coin-catch/build/compile_commands.json"; then
  echo "the example was built against the source tree, not the installed packages"; exit 1
fi

game="$work/coin-catch/build/coin-catch"
first=$("$game" --headless --seconds 15 --seed 3 --data-dir "$work/data" --language en_US.UTF-8)
echo "$first"
second=$("$game" --headless --seconds 15 --seed 3 --data-dir "$work/data" --language fr_FR.UTF-8)
echo "$second"
balance() { sed -nE 's/.*balance ([0-9]+) \(was ([0-9]+)\).*/\1 \2/p' <<<"$1"; }
read -r first_balance first_start <<<"$(balance "$first")"
read -r second_balance second_start <<<"$(balance "$second")"
[[ "$first" =~ ([1-9][0-9]*)\ won ]] || { echo "the bot won no round"; exit 1; }
[ "$first_start" = 0 ] && [ "$first_balance" -gt 0 ] || { echo "the first run saved no coins"; exit 1; }
[ "$second_start" = "$first_balance" ] || { echo "the saved coins did not carry over"; exit 1; }
[[ "$first" == *"language English" && "$second" == *"language French" ]] || { echo "wrong language"; exit 1; }
echo "a second game built on the installed packages and played"
